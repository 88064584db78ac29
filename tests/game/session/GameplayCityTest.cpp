// The "city" scene as its builder makes it: for every level and every car, the
// start-up puts the chosen car exactly on the level's start point with the level's
// time, and every level carries what a course needs.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "game/scenes/CityScene.h"
#include "game/scenes/CoursePieces.h"
#include "game/scenes/Courses.h"
#include "game/session/DeathPoint.h"
#include "game/session/finishpointCity.h"
#include "game/session/gameplay.h"
#include "game/session/waterhit.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

struct Choice {
  int level;
  int car;
};

std::ostream& operator<<(std::ostream& os, const Choice& c) {
  return os << "level" << c.level << "car" << c.car;
}

class CitySceneTest : public ::testing::TestWithParam<Choice> {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::prefs::openInMemory();
    sb::setLogToStderr(false);
    sb::input::resetAll();
    sb::engine::setHeadless(true);
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::time::setTimeScale(1);
  }
  void TearDown() override {
    sb::engine::reset();
    sb::input::resetAll();
    sb::setLogToStderr(true);
  }
};

bool near(sb::Vec3 a, sb::Vec3 b, float tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

TEST_P(CitySceneTest, TheChosenCarStandsOnTheLevelsStartPoint) {
  const Choice& c = GetParam();
  sb::prefs::setInt(keys::kLevelNum, c.level);
  sb::prefs::setInt(keys::kSelectedCar, c.car);
  if (c.car > 0) sb::prefs::setInt(keys::lockedCar(c.car), keys::kCarUnlocked);  // bought
  sb::LogCapture log;
  buildCityScene();
  // A frame shorter than a physics step: the start-up runs, the car does not move.
  sb::engine::frame(0.001f);

  gameplay& g = gameplay::instance.get();
  EXPECT_TRUE(log.has("selectedcar" + std::to_string(c.car)));
  ASSERT_EQ(g.level_objects.size(), courses::levelCount(courses::kCitySet));
  for (int l = 0; l < g.level_objects.size(); ++l)
    EXPECT_EQ(g.level_objects[l].activeSelf(), l == c.level) << "level" << l;
  for (int i = 0; i < g.cars.size(); ++i)
    EXPECT_EQ(g.cars[i].activeSelf(), i == c.car) << "car" << i;

  sb::Object start = sb::Object::find(ids::startPointName(c.level));
  ASSERT_TRUE(start);
  EXPECT_EQ(start.parent(), g.level_objects[c.level]);
  sb::Transform car = g.cars[c.car].transform();
  EXPECT_TRUE(near(car.position(), start.transform().position(), 1e-4f));
  EXPECT_TRUE(near(car.forward(), start.transform().forward(), 1e-4f));
  EXPECT_FLOAT_EQ(g.time[c.level], courses::timeLimit(courses::kCitySet, c.level));
  EXPECT_EQ(g.RemainingTime->text, g.timer_label(g.time[c.level] - 0.001f));
  EXPECT_FALSE(g.pause_panel.activeSelf());
  EXPECT_FALSE(g.levelclear_panel.activeSelf());
  EXPECT_FALSE(g.levelfail_panel.activeSelf());
  EXPECT_TRUE(g.pyx_canvas.activeSelf());

  // What the course needs: the finish that pays, the hazards, the autopilot's way.
  sb::Object root = g.level_objects[c.level];
  sb::Object finish = root.findChild("Finish");
  ASSERT_TRUE(finish);
  EXPECT_TRUE(finish.get<finishpoint>());
  sb::Object death = root.findChild("DeathZone");
  ASSERT_TRUE(death);
  EXPECT_TRUE(death.get<DeathPoint>());
  sb::Object water = root.findChild("Water");
  ASSERT_TRUE(water);
  EXPECT_TRUE(water.get<waterhit>());
  EXPECT_TRUE(root.findChild(courses::waypointName(0)));
  // The course goes under the sea's surface and comes up again before the finish.
  float lowest = 0;
  for (sb::Object o : root.children())
    if (o.name() == "Road") lowest = std::min(lowest, o.transform().position().y);
  EXPECT_LT(lowest, courses::kSeabed + 2);
  EXPECT_GT(finish.transform().position().y, courses::kSeaLevel);
}

INSTANTIATE_TEST_SUITE_P(Choices, CitySceneTest,
                         ::testing::Values(Choice{0, 0}, Choice{1, 5}, Choice{2, 1}, Choice{3, 3},
                                           Choice{4, 2}, Choice{0, 4}),
                         [](const ::testing::TestParamInfo<Choice>& i) {
                           return "Level" + std::to_string(i.param.level) + "Car" +
                                  std::to_string(i.param.car);
                         });

}  // namespace
}  // namespace seabed
