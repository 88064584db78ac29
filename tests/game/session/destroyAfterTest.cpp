// Timed removal counts game time: it waits while the game is frozen.
#include "game/session/Destruct.h"
#include "game/state/destroyAfter.h"
#include "tests/game/session/SessionFixture.h"

namespace seabed::testing {
namespace {

// The lifetime is left at its default here, so the test pins that default at five seconds of
// scaled time. The child made under the mark shows that an object with children is removed the
// same way.
TEST_F(SessionTest, DestroyAfterWaitsWhileFrozenAndGoesAfterFiveSecondsOfRunningTime) {
  sb::time::setTimeScale(0);
  sb::Object mark = sb::Object::create("SkidQuad");
  sb::Object::create("Child", mark);
  mark.add<destroyAfter>();
  frames(600);  // ten seconds frozen
  ASSERT_TRUE(mark.alive());

  sb::time::setTimeScale(1);
  // At 1/60 s a frame, 295 frames stop just short of the limit, and the ten that follow reach 305
  // frames, about 5.08 s. If the frozen 600 frames had counted, the mark would already be gone
  // here.
  frames(295);  // 4.92 s of game time
  EXPECT_TRUE(mark.alive());
  frames(10);  // past 5 s
  EXPECT_FALSE(mark.alive());
}

TEST_F(SessionTest, DestroyAfterHonoursItsOwnLifetimeAndTheTimeScale) {
  struct Case {
    float lifetime, scale;
    int aliveAfter, goneBy;  // frames of 1/60 s
  };
  // Half speed doubles the wait: one second of game time takes 120 frames, so the object is
  // checked at 115 and 122. A lifetime of 0 still leaves the object alive until a frame has run.
  for (Case c : {Case{1, 1, 55, 62}, Case{1, 0.5f, 115, 122}, Case{0, 1, 0, 1}}) {
    sb::time::setTimeScale(c.scale);
    sb::Object o = sb::Object::create("Quad");
    o.add<destroyAfter>().destroyTime = c.lifetime;
    frames(c.aliveAfter);
    EXPECT_TRUE(o.alive()) << c.lifetime << " s at scale " << c.scale;
    // goneBy counts from creation, so only the difference is run here, for example 62 - 55 = 7
    // more frames.
    frames(c.goneBy - c.aliveAfter);
    EXPECT_FALSE(o.alive()) << c.lifetime << " s at scale " << c.scale;
  }
}

TEST_F(SessionTest, DestructRemovesItsPanelAtTheEndOfTheFrame) {
  sb::Object panel = sb::Object::create("RewardPanel");
  sb::Object okButton = sb::Object::create("Ok", panel);
  sb::Object other = sb::Object::create("Other");
  auto& d = panel.add<Destruct>();
  frames(1);
  // The handler is called by its name, as text, and the call returns true when it is found.
  // Removal is deferred: the panel is still alive right after the call, and goes with its child
  // button once the next frame has run.
  EXPECT_TRUE(d.call("DestroyCurrentPanel"));
  EXPECT_TRUE(panel.alive());
  frames(1);
  EXPECT_FALSE(panel.alive());
  EXPECT_FALSE(okButton.alive());
  EXPECT_TRUE(other.alive());
}

}  // namespace
}  // namespace seabed::testing
