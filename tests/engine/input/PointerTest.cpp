// Mouse and touches: positions, buttons, the pointer axes and touch phases.
#include "InputTestSupport.h"

namespace sb::input::test {
namespace {

using Mouse = InputTest;

// An axis is the frame's movement divided by the screen size, times 10. X goes from 100 to 260, so
// 160 / 1600 * 10 = 1; Y goes from 200 to 150, so -50 / 1000 * 10 = -0.5. The first position has
// nothing to be measured from and gives 0.
TEST_F(Mouse, PositionAndMovementAxes) {
  feedMousePosition({100, 200});
  frames();
  EXPECT_EQ(mousePosition(), Vec2(100, 200));
  EXPECT_EQ(axis("Mouse X"), 0) << "the first position is not a movement";
  feedMousePosition({150, 180});
  feedMousePosition({260, 150});  // only where it ends counts
  frames();
  EXPECT_EQ(mousePosition(), Vec2(260, 150));
  EXPECT_FLOAT_EQ(axis("Mouse X"), 160.0f / 1600 * 10);
  EXPECT_FLOAT_EQ(axis("Mouse Y"), -50.0f / 1000 * 10);
  frames();
  EXPECT_EQ(axis("Mouse X"), 0) << "movement is per frame";
  EXPECT_EQ(mousePosition(), Vec2(260, 150));
}

// Half the screen width in one frame gives 800 / 1600 * 10 = 5, well past the 1 that a fully
// pushed stick reads.
TEST_F(Mouse, LargeMovementIsNotClamped) {
  feedMousePosition({0, 0});
  frames();
  feedMousePosition({800, 0});
  frames();
  EXPECT_FLOAT_EQ(axis("Mouse X"), 5.0f);
}

// Wheel steps fed within a frame add up at 0.1 each, so two steps give 0.2. The sum starts again
// from zero each frame.
TEST_F(Mouse, WheelStepsPerFrame) {
  feedMouseWheel(1);
  feedMouseWheel(1);
  frames();
  EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), 0.2f);
  frames();
  EXPECT_EQ(axis("Mouse ScrollWheel"), 0);
  feedMouseWheel(-3);
  frames();
  EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), -0.3f);
}

TEST_F(Mouse, ButtonsDownHeldUp) {
  feedMouseButton(1, true);
  frames();
  EXPECT_TRUE(mouseButton(1));
  EXPECT_TRUE(mouseButtonDown(1));
  EXPECT_FALSE(mouseButton(0));
  frames();
  EXPECT_TRUE(mouseButton(1));
  EXPECT_FALSE(mouseButtonDown(1));
  feedMouseButton(1, false);
  frames();
  EXPECT_FALSE(mouseButton(1));
  EXPECT_TRUE(mouseButtonUp(1));
  frames();
  EXPECT_FALSE(mouseButtonUp(1));
}

// The release waits for the second frame, as it does for keys, so a fast click still shows both
// edges.
TEST_F(Mouse, ClickWithinOneFrameIsSeenDownThenUp) {
  feedMouseButton(0, true);
  feedMouseButton(0, false);
  frames();
  EXPECT_TRUE(mouseButtonDown(0));
  frames();
  EXPECT_TRUE(mouseButtonUp(0));
}

// Valid buttons are 0 to 2. Feeding another number logs it once, and reading one, even a negative
// number, returns false instead of throwing.
TEST_F(Mouse, ButtonOutsideTheThreeLogsAndReadsUp) {
  LogCapture log;
  feedMouseButton(7, true);
  frames();
  EXPECT_EQ(log.count("mouse button 7"), 1u);
  EXPECT_FALSE(mouseButton(7));
  EXPECT_FALSE(mouseButton(-1));
}

using Touches = InputTest;

// Several moves in one frame merge into one: the position is the last one fed and the delta runs
// from the previous frame's position, (40, 30) - (10, 20) = (30, 10). A frame without a feed turns
// the touch Stationary with zero delta. An ended touch stays in the list for one frame so its last
// phase can be read.
TEST_F(Touches, PhasesOfOneFinger) {
  feedTouch(4, TouchPhase::Began, {10, 20});
  EXPECT_EQ(touchCount(), 0);
  frames();
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(touch(0).id, 4);
  EXPECT_EQ(touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(touch(0).position, Vec2(10, 20));
  frames();
  EXPECT_EQ(touch(0).phase, TouchPhase::Stationary);
  feedTouch(4, TouchPhase::Moved, {15, 20});
  feedTouch(4, TouchPhase::Moved, {40, 30});
  frames();
  EXPECT_EQ(touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(touch(0).position, Vec2(40, 30));
  EXPECT_EQ(touch(0).deltaPosition, Vec2(30, 10));
  frames();
  EXPECT_EQ(touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(touch(0).deltaPosition, Vec2(0, 0));
  feedTouch(4, TouchPhase::Ended, {40, 30});
  frames();
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(touch(0).phase, TouchPhase::Ended);
  frames();
  EXPECT_EQ(touchCount(), 0);
}

// Phases of one finger are never merged when it goes down or up. The second Began waits until the
// first touch has shown Ended, so it appears on the third frame at its own position, and the count
// stays at 1.
TEST_F(Touches, TapWithinOneFrameShowsBeganThenEnded) {
  feedTouch(1, TouchPhase::Began, {5, 5});
  feedTouch(1, TouchPhase::Ended, {5, 5});
  feedTouch(1, TouchPhase::Began, {9, 9});  // the same finger again
  frames();
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(touch(0).phase, TouchPhase::Began);
  frames();
  EXPECT_EQ(touch(0).phase, TouchPhase::Ended);
  frames();
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(touch(0).position, Vec2(9, 9));
}

// The list is ordered by when fingers went down, not by id, so finger 2 comes before finger 0.
// Once the canceled touch drops out, finger 0 moves from index 1 to index 0; code that follows a
// finger across frames must match on id, not on index.
TEST_F(Touches, FingersInTheOrderTheyWentDown) {
  feedTouch(2, TouchPhase::Began, {1, 1});
  frames();
  feedTouch(0, TouchPhase::Began, {2, 2});
  feedTouch(2, TouchPhase::Canceled, {1, 1});
  frames();
  ASSERT_EQ(touchCount(), 2);
  EXPECT_EQ(touch(0).id, 2);
  EXPECT_EQ(touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(touch(1).id, 0);
  frames();
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(touch(0).id, 0);
}

TEST_F(Touches, EndOfAFingerNeverDownIsIgnored) {
  feedTouch(3, TouchPhase::Ended, {1, 1});
  frames();
  EXPECT_EQ(touchCount(), 0);
}

// With one touch, index 1 is the first one past the end.
TEST_F(Touches, OutsideTheListRaisesIndexError) {
  feedTouch(1, TouchPhase::Began, {1, 1});
  frames();
  EXPECT_THROW(touch(1), IndexError);
  EXPECT_THROW(touch(-1), IndexError);
}

// No mouse position is fed here, so the finger supplies the movement on the mouse's scale: 160 /
// 1600 * 10 = 1.
TEST_F(Touches, FirstFingerDrivesThePointerAxesWhenTheMouseIsStill) {
  feedTouch(1, TouchPhase::Began, {100, 100});
  frames();
  feedTouch(1, TouchPhase::Moved, {260, 100});
  frames();
  EXPECT_FLOAT_EQ(axis("Mouse X"), 1.0f);
  EXPECT_EQ(axis("Mouse Y"), 0);
}

// Like the other feeds, a new reading shows only once the next frame starts.
TEST_F(Touches, AccelerationDefaultsToFlatAndFollowsTheFeed) {
  EXPECT_EQ(acceleration(), Vec3(0, 0, -1));
  feedAcceleration({0.5f, -0.5f, -0.7f});
  EXPECT_EQ(acceleration(), Vec3(0, 0, -1));
  frames();
  EXPECT_EQ(acceleration(), Vec3(0.5f, -0.5f, -0.7f));
}

using Reset = InputTest;

// Covers two kinds of state: input already live after three frames, and feeds still waiting for a
// frame when resetAll() is called.
TEST_F(Reset, ClearsHeldAndWaitingInput) {
  feedKey("up", true);
  feedMouseButton(0, true);
  feedMousePosition({30, 40});
  feedAxis("Horizontal", 0.5f);
  feedAxisSource("wheel", "Vertical", 0.5f);
  feedTouch(1, TouchPhase::Began, {1, 1});
  feedControllerAxis(1, 1);
  frames(3);
  feedKey("space", true);  // fed, not yet seen
  feedTouch(2, TouchPhase::Began, {1, 1});
  resetAll();
  // These reads come before any frame runs, so the reset itself must clear the live state.
  EXPECT_FALSE(key("up"));
  EXPECT_FALSE(mouseButton(0));
  EXPECT_EQ(mousePosition(), Vec2(0, 0));
  EXPECT_EQ(axis("Vertical"), 0);
  EXPECT_EQ(axis("Horizontal"), 0);
  EXPECT_EQ(touchCount(), 0);
  // A waiting feed would show only at the start of a frame, so frames must run to prove that the
  // queue was emptied. A surviving space would also press Jump.
  frames(2);
  EXPECT_FALSE(key("space"));
  EXPECT_FALSE(button("Jump"));
  EXPECT_EQ(touchCount(), 0);
  EXPECT_EQ(axis("Vertical"), 0);
  EXPECT_EQ(screenSize(), Vec2(1600, 1000)) << "the screen size is the renderer's";
}

}  // namespace
}  // namespace sb::input::test
