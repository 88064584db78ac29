// Triggers with no second controller running: the call to it raises a null
// reference, which ends the handler there, so nothing is shown or stored. In a
// running game the engine catches it and logs one line.
#include "game/session/DeathPoint.h"
#include "game/session/FinishPoint.h"
#include "game/session/finishpointCity.h"
#include "game/session/waterhit.h"
#include "tests/game/session/SessionFixture.h"

namespace seabed::testing {
namespace {

TEST_F(SessionTest, FinishWithoutAnyControllerEndsTheHandlerAndStoresNothing) {
  ASSERT_TRUE(play_scene_code::instance.empty());
  sb::Object car = tagged("Car");
  sb::Object pad = sb::Object::create("Finish");
  EXPECT_THROW(pad.add<FinishPoint>().onContactBegin(contactWith(car)), sb::NullReferenceError);
  EXPECT_THROW(pad.add<finishpoint>().onContactBegin(contactWith(car)), sb::NullReferenceError);
  EXPECT_FALSE(sb::prefs::hasKey(keys::kUnlockedLevels));
  EXPECT_FALSE(sb::prefs::hasKey(keys::kCoins));
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
}

TEST_F(SessionTest, WaterWithoutAControllerLogsFirstThenEnds) {
  sb::LogCapture log;
  sb::Object car = tagged("Car");
  sb::Object water = sb::Object::create("Water");
  EXPECT_THROW(water.add<waterhit>().onContactBegin(contactWith(car)), sb::NullReferenceError);
  EXPECT_TRUE(log.has("aa gya"));
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
}

// The reference still names the controller of a scene that is gone: it is not
// running, so the finish neither drives its dead panels nor pays.
TEST_F(SessionTest, ControllerOfAnEarlierSceneCountsAsNone) {
  play_scene_code& old = startLevel();
  sb::prefs::setInt(keys::kCoins, 7);
  sb::Object::destroy(old.object());
  frames(1);
  ASSERT_FALSE(play_scene_code::instance.empty());
  ASSERT_FALSE(play_scene_code::instance.alive());

  sb::Object car = tagged("Car");
  sb::Object pad = sb::Object::create("Finish");
  EXPECT_THROW(pad.add<FinishPoint>().onContactBegin(contactWith(car)), sb::NullReferenceError);
  sb::Object zone = sb::Object::create("DeathZone");
  EXPECT_THROW(zone.add<DeathPoint>().onTriggerEntry(car.add<sb::BoxCollider>()),
               sb::NullReferenceError);
  EXPECT_FALSE(sb::prefs::hasKey(keys::kUnlockedLevels));
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 7);
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
}

// Run as the engine runs a hook: the error is caught, one line names it, and the
// next call goes on normally.
TEST_F(SessionTest, TheEngineLogsTheErrorAndGoesOn) {
  sb::LogCapture log;
  sb::Object car = tagged("Car");
  sb::Object pad = sb::Object::create("Finish");
  auto& finish = pad.add<FinishPoint>();
  EXPECT_FALSE(
      sb::runHook(finish, "onContactBegin", [&] { finish.onContactBegin(contactWith(car)); }));
  EXPECT_TRUE(log.contains("null reference in FinishPoint.onContactBegin"));
  EXPECT_FALSE(sb::prefs::hasKey(keys::kCoins));
}

}  // namespace
}  // namespace seabed::testing
