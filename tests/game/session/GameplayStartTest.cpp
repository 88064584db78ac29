// gameplay's start-up: the chosen car and level brought to life on the level's
// start point with its time, and what a scene that does not fit the choice gets.
#include <ostream>
#include <string>

#include "game/session/TimerLabel.h"
#include "tests/game/session/GameplayFixture.h"

namespace seabed::testing {
namespace {

TEST_F(GameplayTest, StartUpPlacesTheChosenCarOnTheChosenLevelsStartPoint) {
  sb::prefs::setInt(keys::kLevelNum, 2);
  sb::prefs::setInt(keys::kLevelNumB, 1);  // the second set's choice plays no part
  sb::prefs::setInt(keys::kSelectedCar, 1);
  sb::time::setTimeScale(0);
  sb::LogCapture log;
  gameplay& g = startLevel();

  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  EXPECT_EQ(&gameplay::instance.get(), &g);
  EXPECT_TRUE(log.has("selectedcar1"));
  EXPECT_EQ(log.count("selectedcar"), 1u);
  EXPECT_FALSE(cars[0].activeSelf());
  EXPECT_TRUE(cars[1].activeSelf());
  EXPECT_TRUE(cars[2].activeSelf());  // the others keep what the scene gave them
  EXPECT_FALSE(levels[0].activeSelf());
  EXPECT_FALSE(levels[1].activeSelf());
  EXPECT_TRUE(levels[2].activeSelf());
  sb::Transform start = levels[2].findChild("startingpoint2").transform();
  EXPECT_TRUE(near(cars[1].transform().position(), start.position()));
  EXPECT_TRUE(near(cars[1].transform().eulerAngles(), start.eulerAngles()));
  // The first frame began frozen, so it took no time off the clock.
  EXPECT_EQ(g.RemainingTime->text, "01:02:00");
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(GameplayTest, TheClockCountsGameTimeOnly) {
  gameplay& g = startLevel();
  // The first frame's label is the level time less that frame's time.
  EXPECT_EQ(g.RemainingTime->text, timerLabel(60 - kDt).text);
  EXPECT_EQ(g.RemainingTime->text, "00:59:87");
  frames(7);  // 1 s in all
  EXPECT_EQ(g.RemainingTime->text, "00:59:00");
  sb::time::setTimeScale(0);
  frames(20);
  EXPECT_EQ(g.RemainingTime->text, "00:59:00");
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, false}));
}

// A choice the scene does not hold: the start-up stops where the piece of the
// scene is missing (or, for a level it has no root for, activates nothing), the
// time stays 0 and the level fails on the first frame. Nothing crashes.
struct BadStart {
  const char* name;
  int level;
  int car;
  std::vector<float> times;
  bool removeStartPoint;
  int activeLevel;  // -1: none
  bool carMoved;
};

std::ostream& operator<<(std::ostream& os, const BadStart& c) {
  return os << c.name;
}

class GameplayBadStartTest : public GameplayTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(GameplayBadStartTest, FailsOnTheFirstFrame) {
  const BadStart& c = GetParam();
  sb::prefs::setInt(keys::kLevelNum, c.level);
  sb::prefs::setInt(keys::kSelectedCar, c.car);
  gameplay& g = buildScene(c.times);
  if (c.removeStartPoint) levels[1].findChild("startingpoint1").setName("startingpoint");
  sb::LogCapture log;
  frames(1);

  EXPECT_TRUE(log.has("selectedcar" + std::to_string(c.car)));
  for (int l = 0; l < 3; ++l)
    EXPECT_EQ(levels[static_cast<size_t>(l)].activeSelf(), l == c.activeLevel);
  bool moved = c.car >= 0 && c.car < 3 &&
               !near(cars[static_cast<size_t>(c.car)].transform().position(), {0, 0, 0});
  EXPECT_EQ(moved, c.carMoved);
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(g.RemainingTime->text, "00:00:-12");
  EXPECT_EQ(sb::time::timeScale(), 1.0f);  // the freeze comes 0.7 s later
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameplayBadStartTest,
    ::testing::Values(BadStart{"LevelPastTheLast", 3, 0, {60, 61, 62}, false, -1, false},
                      BadStart{"NegativeLevel", -1, 0, {60, 61, 62}, false, -1, false},
                      BadStart{"CarPastTheLast", 1, 5, {60, 61, 62}, false, -1, false},
                      BadStart{"NoStartPoint", 1, 0, {60, 61, 62}, true, 1, false},
                      BadStart{"TimeListTooShort", 2, 0, {60, 61}, false, 2, true}),
    [](const ::testing::TestParamInfo<BadStart>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace seabed::testing
