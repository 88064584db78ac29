// Keeping ghosts and best times: a faster clear replaces the row, a slower or an
// equal one keeps it, and a row that cannot be raced gives one line and nothing.
#include "game/session/GhostStore.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/session/CourseRoute.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

GhostRun finishedRun(float seconds, uint32_t course = 77, int car = 1) {
  GhostRun run;
  GhostSample s;
  while (run.nextSampleTime() < seconds) {
    s.position = {0, 0, run.nextSampleTime() * 10};
    run.record(run.nextSampleTime(), s);
  }
  s.position = {0, 0, seconds * 10};
  run.finish(seconds, s);
  run.course = course;
  run.car = car;
  return run;
}

class GhostStore : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::prefs::openInMemory();
    sb::prefs::deleteAll();
  }
};

TEST_F(GhostStore, OnlyAFasterClearReplacesTheBest) {
  EXPECT_FALSE(ghosts::bestMs("city", 0).has_value());
  EXPECT_TRUE(ghosts::keepIfBest("city", 0, finishedRun(22)));
  EXPECT_EQ(ghosts::bestMs("city", 0), 22000);
  EXPECT_FALSE(ghosts::keepIfBest("city", 0, finishedRun(23))) << "slower";
  EXPECT_FALSE(ghosts::keepIfBest("city", 0, finishedRun(22))) << "equal";
  EXPECT_EQ(ghosts::load("city", 0, 77, 6)->timeMs, 22000) << "the old ghost stays";
  EXPECT_TRUE(ghosts::keepIfBest("city", 0, finishedRun(21.5f)));
  EXPECT_EQ(ghosts::load("city", 0, 77, 6)->timeMs, 21500);
  EXPECT_FALSE(ghosts::bestMs("searun", 0).has_value()) << "each scene's levels apart";
  EXPECT_FALSE(ghosts::keepIfBest("city", 1, GhostRun{})) << "an unfinished run is no clear";
}

struct Unraceable {
  const char* name;
  sb::prefs::Record record;
  uint32_t course;
  int carCount;
  const char* line;
};

class GhostStoreUnraceable : public ::testing::TestWithParam<Unraceable> {
 protected:
  void SetUp() override {
    sb::prefs::openInMemory();
    sb::prefs::deleteAll();
  }
};

TEST_P(GhostStoreUnraceable, GivesOneLineAndNoGhostButKeepsTheRowAndTheRest) {
  const Unraceable& u = GetParam();
  sb::prefs::setInt(keys::kCoins, 400);
  sb::prefs::setRecord(ghosts::kTable, ghosts::key("city", 2), u.record);
  sb::LogCapture log;
  EXPECT_FALSE(ghosts::load("city", 2, u.course, u.carCount).has_value());
  EXPECT_EQ(log.count("ghost: "), 1u);
  EXPECT_TRUE(log.contains(u.line)) << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_EQ(sb::prefs::getRecord(ghosts::kTable, "city:2"), u.record) << "left as it is";
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 400);
}

const std::string kGood = finishedRun(20).encode();
std::string flipped() {
  std::string b = kGood;
  b[40] = static_cast<char>(b[40] ^ 1);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GhostStoreUnraceable,
    ::testing::Values(
        Unraceable{"UnknownFormat", {GhostRun::kFormat + 1, 20000, kGood}, 77, 6, "in format 2"},
        Unraceable{"Damaged", {GhostRun::kFormat, 20000, flipped()}, 77, 6, "is damaged"},
        Unraceable{"Empty", {GhostRun::kFormat, 20000, ""}, 77, 6, "is damaged"},
        Unraceable{"OtherCourse", {GhostRun::kFormat, 20000, kGood}, 78, 6, "no longer there"},
        Unraceable{"MissingCar", {GhostRun::kFormat, 20000, kGood}, 77, 1, "drove car 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GhostStore, TheBestTimeReadsFromTheRowWhateverItsData) {
  sb::prefs::setRecord(ghosts::kTable, "city:3", {GhostRun::kFormat + 5, 30000, "future bytes"});
  EXPECT_EQ(ghosts::bestMs("city", 3), 30000);
  EXPECT_FALSE(ghosts::keepIfBest("city", 3, finishedRun(31))) << "a slower clear keeps it";
  EXPECT_TRUE(ghosts::keepIfBest("city", 3, finishedRun(29)));
  EXPECT_EQ(sb::prefs::getRecord(ghosts::kTable, "city:3")->version, GhostRun::kFormat);
}

TEST_F(GhostStore, RaceGhostIsTakenOnceAndOnlyByItsLevel) {
  ghosts::raceNext("searun", 1, finishedRun(12));
  EXPECT_EQ(ghosts::takeRace("searun", 1)->timeMs, 12000);
  EXPECT_FALSE(ghosts::takeRace("searun", 1).has_value()) << "once";
  ghosts::raceNext("searun", 1, finishedRun(12));
  EXPECT_FALSE(ghosts::takeRace("city", 1).has_value()) << "another level starting drops it";
  EXPECT_FALSE(ghosts::takeRace("searun", 1).has_value());
}

TEST_F(GhostStore, TheSettingIsOnUnlessSwitchedOff) {
  EXPECT_TRUE(ghosts::enabled());
  sb::prefs::setInt(keys::kGhosts, keys::kGhostsOff);
  EXPECT_FALSE(ghosts::enabled());
  sb::prefs::setInt(keys::kGhosts, 7);
  EXPECT_TRUE(ghosts::enabled()) << "only the off code switches them off";
}

TEST(CourseRoute, ProgressFollowsTheRoadAndItsFingerprintTheWaypoints) {
  // An L: 0..100 along +Z, then 50 m along +X.
  CourseRoute r({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {25, 0, 100}, {50, 0, 100}});
  EXPECT_FLOAT_EQ(r.length(), 150);
  int hint = 0;
  EXPECT_NEAR(r.progress({1, 0, 30}, hint), 30, 1e-3);
  EXPECT_NEAR(r.progress({40, 0, 99}, hint), 140, 1e-3);
  EXPECT_NEAR(r.progress({60, 0, 100}, hint), 160, 1e-3) << "past the end the road goes on";
  hint = 3;
  EXPECT_NEAR(r.progress({0, 0, 10}, hint), 10, 1e-3) << "found far from the hint";
  CourseRoute same({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {25, 0, 100}, {50, 0, 100}});
  CourseRoute moved({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {25, 0, 100.2f}, {50, 0, 100}});
  EXPECT_EQ(r.fingerprint(), same.fingerprint());
  EXPECT_NE(r.fingerprint(), moved.fingerprint());
}

}  // namespace
}  // namespace seabed
