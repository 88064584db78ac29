// Window events turned into input: the same state the scripted feeds give.
#include <SDL.h>

#include "InputTestSupport.h"
#include "engine/input/SdlInput.h"

namespace sb::input::test {
namespace {

// Differs from the fixture's screen height of 1000, so a test can tell whether a position was
// worked out from the height passed in or from the screen size.
constexpr int kWindowHeight = 720;

SDL_Event keyEvent(SDL_Keycode k, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}

// SDL counts y downwards from the top edge of the window.
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Takes SDL's button numbers, which are not the engine's: right is 3 in SDL and 1 in the engine.
SDL_Event mouseButtonEvent(Uint8 b, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = b;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, with y downwards. The touch device is
// the same for all, so fingers differ by id alone.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID f, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = f;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event stick(SDL_GameControllerAxis a, Sint16 v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(a);
  e.caxis.value = v;
  return e;
}

class SdlEvents : public InputTest {
 protected:
  // Also checks that the event was taken as input. Tests that expect false call handleSdlEvent()
  // directly.
  static void send(const SDL_Event& e) { EXPECT_TRUE(handleSdlEvent(e, kWindowHeight)); }
};

struct KeyCase {
  SDL_Keycode code;
  const char* name;
};

class SdlKeys : public SdlEvents, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeys, ByName) {
  send(keyEvent(GetParam().code, true));
  frames();
  EXPECT_TRUE(keyDown(GetParam().name));
  send(keyEvent(GetParam().code, false));
  frames();
  EXPECT_TRUE(keyUp(GetParam().name));
}

// Besides the plain names, keypad enter counts as return and the back key found on Android devices
// counts as escape.
INSTANTIATE_TEST_SUITE_P(
    Codes, SdlKeys,
    ::testing::Values(KeyCase{SDLK_w, "w"}, KeyCase{SDLK_7, "7"}, KeyCase{SDLK_SPACE, "space"},
                      KeyCase{SDLK_KP_ENTER, "return"}, KeyCase{SDLK_AC_BACK, "escape"},
                      KeyCase{SDLK_F11, "f11"}, KeyCase{SDLK_LSHIFT, "left shift"},
                      KeyCase{SDLK_LCTRL, "left ctrl"}, KeyCase{SDLK_DOWN, "down"}));

// The repeat arrives without an earlier press, so the key must not even read as held. The event
// still counts as handled.
TEST_F(SdlEvents, KeyRepeatIsNotAPress) {
  send(keyEvent(SDLK_a, true, true));
  frames();
  EXPECT_FALSE(key("a"));
}

// The flipped y is height - 1 - y, so the top row 0 becomes 719 and the bottom row 719 becomes 0.
// Leaving out the 1 would put the top row outside the window.
TEST_F(SdlEvents, MouseYIsFlippedToABottomLeftOrigin) {
  send(motion(10, 0));
  frames();
  EXPECT_EQ(mousePosition(), Vec2(10, kWindowHeight - 1));
  send(mouseButtonEvent(SDL_BUTTON_RIGHT, true, 30, kWindowHeight - 1));
  frames();
  EXPECT_EQ(mousePosition(), Vec2(30, 0)) << "a button event also places the pointer";
  EXPECT_TRUE(mouseButtonDown(1));
  send(mouseButtonEvent(SDL_BUTTON_MIDDLE, true, 30, 0));
  frames();
  EXPECT_TRUE(mouseButtonDown(2));
  EXPECT_FALSE(mouseButton(0));
}

// A high-density window has more drawable pixels than window coordinates: the
// pointer lands on the pixel under it, not on the coordinate's number.
TEST_F(SdlEvents, HighDensityWindowsScaleThePointerToPixels) {
  // Scaling comes before the flip, which uses the pixel height of 1440. Window y 360 becomes 720,
  // then 1440 - 1 - 720 = 719, while x 30 becomes 60.
  const int pixelHeight = 2 * kWindowHeight;
  EXPECT_TRUE(handleSdlEvent(motion(10, 0), pixelHeight, Vec2(2, 2)));
  frames();
  EXPECT_EQ(mousePosition(), Vec2(20, pixelHeight - 1));
  EXPECT_TRUE(handleSdlEvent(mouseButtonEvent(SDL_BUTTON_LEFT, true, 30, kWindowHeight / 2),
                             pixelHeight, Vec2(2, 2)));
  frames();
  EXPECT_EQ(mousePosition(), Vec2(60, kWindowHeight - 1));
  EXPECT_TRUE(mouseButtonDown(0));
}

TEST_F(SdlEvents, WheelStepsAndFlippedWheels) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // Only the precise field is set, so the steps must be read from it and not from the whole-number
  // y.
  e.wheel.preciseY = 2;
  send(e);
  frames();
  EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), 0.2f);
  // SDL marks wheels whose direction is reversed, and the sign is turned back: 2 steps read as
  // -0.2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  send(e);
  frames();
  EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), -0.2f);
}

// Positions are scaled by the screen size and flipped: 0.25 * 1600 = 400 and (1 - 0.1) * 1000 =
// 900. SDL's large finger ids are replaced by small ones, and a new finger takes one that a lifted
// finger gave back, so 9003 gets id 1 after 9002 leaves.
TEST_F(SdlEvents, FingersInScreenPixelsWithSmallIds) {
  send(fingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.1f));
  send(fingerEvent(SDL_FINGERDOWN, 9002, 0.5f, 0.5f));
  frames();
  ASSERT_EQ(touchCount(), 2);
  EXPECT_EQ(touch(0).id, 0);
  EXPECT_EQ(touch(1).id, 1);
  EXPECT_EQ(touch(0).position, Vec2(400, 900));
  send(fingerEvent(SDL_FINGERMOTION, 9001, 0.5f, 0.1f));
  send(fingerEvent(SDL_FINGERUP, 9002, 0.5f, 0.5f));
  frames();
  EXPECT_EQ(touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(touch(0).deltaPosition, Vec2(400, 0));
  EXPECT_EQ(touch(1).phase, TouchPhase::Ended);
  send(fingerEvent(SDL_FINGERDOWN, 9003, 0.1f, 0.1f));
  frames();
  ASSERT_EQ(touchCount(), 2);
  EXPECT_EQ(touch(1).id, 1) << "a lifted finger's id is free again";
}

struct StickCase {
  const char* name;
  SDL_GameControllerAxis axis;
  Sint16 value;
  // The engine axis to read, which need not be the one the stick drives.
  const char* named;
  float expected;
};

class SdlSticks : public SdlEvents, public ::testing::WithParamInterface<StickCase> {};

// A single frame is enough to reach full deflection, so sticks are not subject to the 0.06 a frame
// smoothing.
TEST_P(SdlSticks, DriveTheAxes) {
  send(stick(GetParam().axis, GetParam().value));
  frames();
  EXPECT_NEAR(axis(GetParam().named), GetParam().expected, 1e-4f);
}

// SDL reports a stick pushed up as negative, hence the opposite signs for Vertical. The dead zone
// is 0.15: 4000 / 32767 is about 0.12 and reads 0, while 16384 / 32767 is about 0.5 and becomes
// (0.5 - 0.15) / 0.85, about 0.41, so the range beyond the dead zone still runs up to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlSticks,
    ::testing::Values(
        StickCase{"PushedUpIsPositive", SDL_CONTROLLER_AXIS_LEFTY, -32767, "Vertical", 1},
        StickCase{"PulledBack", SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1},
        StickCase{"FullRight", SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1},
        StickCase{"FullLeftExtreme", SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1},
        StickCase{"RestingOffCentreReadsZero", SDL_CONTROLLER_AXIS_LEFTX, 4000, "Horizontal", 0},
        StickCase{"HalfWayIsStretchedPastTheDeadZone", SDL_CONTROLLER_AXIS_LEFTX, 16384,
                  "Horizontal", (16384.0f / 32767 - 0.15f) / 0.85f},
        StickCase{"RightStickLeavesTheAxesAlone", SDL_CONTROLLER_AXIS_RIGHTX, 32767, "Horizontal",
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlEvents, ControllerAIsJump) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  send(e);
  frames();
  EXPECT_TRUE(buttonDown("Jump"));
}

// The releases go through the next frame like ordinary ones, so game code sees the up edges, and
// the touch ends as Canceled instead of Ended. The call returns false although it changes the
// input, so that result alone does not mean an event had no effect.
TEST_F(SdlEvents, LosingFocusLetsGoOfEverything) {
  send(keyEvent(SDLK_w, true));
  send(mouseButtonEvent(SDL_BUTTON_LEFT, true, 5, 5));
  send(fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  frames(2);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_FALSE(handleSdlEvent(e, kWindowHeight));
  frames();
  EXPECT_TRUE(keyUp("w"));
  EXPECT_TRUE(mouseButtonUp(0));
  ASSERT_EQ(touchCount(), 1);
  EXPECT_EQ(touch(0).phase, TouchPhase::Canceled);
}

TEST_F(SdlEvents, OtherEventsAreNotInput) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  EXPECT_FALSE(handleSdlEvent(e, kWindowHeight));
}

}  // namespace
}  // namespace sb::input::test
