// Scene names, build indices, tags and object names that the screens agree on.
#pragma once

#include <string>
#include <vector>

namespace seabed::ids {

// Scene names, used exactly as written.
inline constexpr const char* kMainMenu = "mainmenu";                // first main menu
inline constexpr const char* kMainMenuB = "MainMenu";               // a main menu (build index 1)
inline constexpr const char* kCarSelection = "carselection";        // first showroom
inline constexpr const char* kCarSelectionB = "Car Selection";      // second showroom
inline constexpr const char* kLevelSelection = "levelselection";    // first level selection
inline constexpr const char* kLevelSelectionB = "Level_Selection";  // second level selection
inline constexpr const char* kCity = "city";                        // gameplay scene, first set
inline constexpr const char* kSeaRun = "searun";                    // gameplay scene, second set

// Build indices the second set loads by number.
inline constexpr int kIndexFirstScreen = 0;      // where the second showroom's back returns
inline constexpr int kIndexMainMenuB = 1;        // main menu of the second set
inline constexpr int kIndexLevelSelectionB = 2;  // second level selection
inline constexpr int kIndexGameplayB = 3;        // gameplay scene of the second set

// The build list: index i is the scene at position i.
const std::vector<std::string>& buildList();

// Tags.
inline constexpr const char* kTagCar = "Car";      // the gameplay car's body
inline constexpr const char* kTagTruck = "truck";  // what checkpoint rings respond to
inline constexpr const char* kTagMainCamera = "MainCamera";

// "startingpoint" directly followed by the level number in decimal digits.
inline std::string startPointName(int level) {
  return "startingpoint" + std::to_string(level);
}

// "Waypoint" followed by its number: the route along a level's road, numbered
// from the start, that the autopilot follows.
inline std::string waypointName(int i) {
  return "Waypoint" + std::to_string(i);
}

// The courses of the two gameplay scenes: the level sets, and the names of the
// objects a level's root holds that the triggers and the autopilot look for.
inline constexpr int kCitySet = 0;    // the first set's gameplay scene, "city"
inline constexpr int kSeaRunSet = 1;  // the second set's gameplay scene, "searun"
inline std::string levelRootName(int level) {
  return "level" + std::to_string(level);
}
inline std::string ringName(int i) {
  return "Ring" + std::to_string(i);
}
inline std::string ringMarkerName(int i) {
  return "Ring" + std::to_string(i) + "Yellow";
}

}  // namespace seabed::ids
