// Scene names and build indices, tags and the start-point names that the screens
// and controllers agree on.
#include "game/state/Identifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace seabed::ids {
namespace {

// The number is written in plain decimal without padding, so level 4 gives "startingpoint4" and
// not "startingpoint04". Two digits are covered by level 12.
TEST(StartPoint, LevelNumberFollowsTheNameWithNoSeparator) {
  EXPECT_EQ(startPointName(0), "startingpoint0");
  EXPECT_EQ(startPointName(4), "startingpoint4");
  EXPECT_EQ(startPointName(12), "startingpoint12");
}

struct IndexCase {
  const char* name;
  int index;
  std::string scene;
};

class BuildIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(BuildIndex, NamesTheScreenTheSecondSetLoadsByNumber) {
  const auto& list = buildList();
  // The list must be longer than the index. The assertion ends the test here, before the subscript
  // below could read past the end.
  ASSERT_LT(GetParam().index, static_cast<int>(list.size()));
  EXPECT_EQ(list[static_cast<size_t>(GetParam().index)], GetParam().scene);
}

// "mainmenu" and "MainMenu" are two separate scenes that differ only in case, so swapping their
// indices would load the wrong screen. The exact string comparison tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Fixed, BuildIndex,
    ::testing::Values(IndexCase{"first_screen", kIndexFirstScreen, "mainmenu"},
                      IndexCase{"second_main_menu", kIndexMainMenuB, "MainMenu"},
                      IndexCase{"second_level_selection", kIndexLevelSelectionB, "Level_Selection"},
                      IndexCase{"second_gameplay", kIndexGameplayB, kSeaRun}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST(BuildList, HoldsEveryNamedSceneOnce) {
  const auto& list = buildList();
  // The count is case-sensitive, so each spelling must be present in its own right: "mainmenu"
  // does not stand in for "MainMenu".
  for (const char* name : {"mainmenu", "MainMenu", "carselection", "Car Selection",
                           "levelselection", "Level_Selection", "city"})
    EXPECT_EQ(std::count(list.begin(), list.end(), name), 1) << name;
  // Extends the check to every entry, named above or not: a scene listed twice would have two
  // build indices.
  for (const auto& name : list) EXPECT_EQ(std::count(list.begin(), list.end(), name), 1) << name;
}

// STREQ compares the characters, not the pointers. The capital in "Car" and the lower-case "truck"
// both matter, because tags are matched exactly.
TEST(Tags, AreTheNamesTheTriggersLookFor) {
  EXPECT_STREQ(kTagCar, "Car");
  EXPECT_STREQ(kTagTruck, "truck");
  EXPECT_STREQ(kTagMainCamera, "MainCamera");
}

}  // namespace
}  // namespace seabed::ids
