#include "game/state/Identifiers.h"

namespace seabed::ids {

const std::vector<std::string>& buildList() {
  static const std::vector<std::string> list = {
      kMainMenu,         // 0: the title; the second showroom's back button returns here
      kMainMenuB,        // 1: main menu of the second set
      kLevelSelectionB,  // 2: second level selection
      kSeaRun,           // 3: gameplay scene of the second set
      kCarSelection,    kCarSelectionB, kLevelSelection, kCity,
  };
  return list;
}

}  // namespace seabed::ids
