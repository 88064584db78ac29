// Mouse clicks and touches: the topmost shown, interactable button under the
// pointer is pressed, once, when the pointer is let go over it.
#include <gtest/gtest.h>

#include <ostream>

#include "UiTestSupport.h"

namespace sb::ui::test {
namespace {

using Pointer = UiTest;

TEST_F(Pointer, MouseClickPressesOnReleaseAndOnlyOnce) {
  Object c = canvas();
  Button& b = button(c, "Play", Anchor::Center, {0, 0});
  Vec2 at = centreOf(b.object());
  // Makes sure the pointer is aimed at the middle of the 1600 px wide screen before anything is
  // clicked.
  EXPECT_NEAR(at.x, 800, 1e-3f);

  input::feedMousePosition(at);
  input::feedMouseButton(0, true);
  frames(3);
  EXPECT_EQ(rec().hits, 0);  // held, not yet let go
  input::feedMouseButton(0, false);
  // Further frames after the release would show a press being counted again.
  frames(3);
  EXPECT_EQ(rec().hits, 1);
}

TEST_F(Pointer, ClickBesideTheButtonPressesNothing) {
  Object c = canvas();
  button(c, "Play", Anchor::Center, {0, 0});  // 320 x 96 px round (800, 480)
  // The button reaches 160 px sideways and 48 px up and down from its centre. One pixel beyond
  // either limit misses, and one pixel inside both, near the lower right corner, hits.
  clickMouse({800 + 161, 480});
  clickMouse({800, 480 - 49});
  EXPECT_EQ(rec().hits, 0);
  clickMouse({800 + 159, 480 - 47});
  EXPECT_EQ(rec().hits, 1);
}

// Everything that keeps a pointer press from a button, by mouse and by touch.
struct RefusedCase {
  // The name becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  // Changes a working canvas, panel and button so that the button must refuse the press.
  std::function<void(Object canvas, Object panel, Button& b)> arrange;
};
std::ostream& operator<<(std::ostream& os, const RefusedCase& c) {
  return os << c.name;
}

// UiTest already is a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PointerRefused : public UiTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PointerRefused, ByMouseOrTouch) {
  Object c = canvas();
  Object p = panel(c, "Pause", Anchor::Stretch, {0, 0}, {0, 0});
  Button& b = button(p, "Resume", Anchor::Center, {0, 0});
  // Measured before arrange() runs, so the pointer goes where the working button was in every
  // case.
  Vec2 at = centreOf(b.object());
  GetParam().arrange(c, p, b);
  clickMouse(at);
  tap(at);
  EXPECT_EQ(rec().hits, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerRefused,
    ::testing::Values(
        RefusedCase{"panel_hidden", [](Object, Object p, Button&) { p.setActive(false); }},
        RefusedCase{"button_hidden",
                    [](Object, Object, Button& b) { b.object().setActive(false); }},
        RefusedCase{"greyed", [](Object, Object, Button& b) { b.interactable = false; }},
        RefusedCase{"under_a_greyed_button",
                    [](Object c, Object, Button&) {
                      // A later sibling of the panel, so on top of it. A greyed button is not
                      // pressed itself, yet it takes the pointer and passes nothing on to the
                      // button below.
                      Object o = Object::create("Over", c);
                      o.add<UiRect>(Anchor::Center, Vec2{0, 0}, Vec2{300, 300});
                      o.add<Button>().interactable = false;
                    }},
        RefusedCase{"under_a_loading_panel",
                    [](Object c, Object, Button&) {
                      // A plain image without a Button blocks the pointer just as well.
                      Object o = Object::create("Loading", c);
                      o.add<UiRect>(Anchor::Stretch, Vec2{0, 0}, Vec2{0, 0});
                      o.add<Image>(Color::black());
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pointer, HiddenPanelTakesPressesAgainOnceShown) {
  Object c = canvas();
  Object p = panel(c, "Pause", Anchor::Stretch, {0, 0}, {0, 0});
  Button& b = button(p, "Resume", Anchor::Center, {0, 0});
  Vec2 at = centreOf(b.object());
  // The same spot is clicked twice, and just the panel's active flag differs between the two.
  p.setActive(false);
  clickMouse(at);
  EXPECT_EQ(rec().hits, 0);
  p.setActive(true);
  clickMouse(at);
  EXPECT_EQ(rec().hits, 1);
}

TEST_F(Pointer, TopmostOfOverlappingButtonsWins) {
  std::vector<std::string> pressed;
  // The handlers write to the test's own list by reference, but copy the name, because the
  // parameter is gone when make returns.
  auto make = [&](Object parent, const std::string& name, Vec2 size) {
    Object o = Object::create(name, parent);
    o.add<UiRect>(Anchor::Center, Vec2{0, 0}, size);
    o.add<Button>().addCode([&pressed, name] { pressed.push_back(name); });
  };
  // Siblings: the later one is drawn over the earlier one.
  Object c = canvas("Menu", 1);
  // At 2 px per dp, Below spans x 600 to 1000 and Above 700 to 900, so the click at 950 finds
  // Below alone.
  make(c, "Below", {200, 200});
  make(c, "Above", {100, 100});
  // A child is drawn over its parent.
  Object side = Object::create("Side", c);
  side.add<UiRect>(Anchor::Left, Vec2{0, 0}, Vec2{200, 200});
  side.add<Button>().addCode([&] { pressed.push_back("Side"); });
  // Centred in Side, which spans x 0 to 400, so a click at 200 is over both and the child must
  // win.
  make(side, "SideChild", {50, 50});

  clickMouse({800, 480});
  clickMouse({800 + 150, 480});  // only the lower, bigger one is there
  clickMouse({200, 480});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Above", "Below", "SideChild"}));

  // A canvas with a higher sort order is on top, whenever it was made; between
  // equal orders the canvas made later is on top.
  pressed.clear();
  // Order 3 beats Menu's 1 and Front's 0, so the first click goes to Back although Front was made
  // later. Front then wins with 4 against 3, and again at 4 each, as the later canvas.
  Object back = canvas("Back", 3);
  make(back, "OnBack", {400, 400});
  Object front = canvas("Front", 0);
  make(front, "OnFront", {400, 400});
  clickMouse({800, 480});
  front.get<Canvas>()->sortOrder = 4;
  clickMouse({800, 480});
  back.get<Canvas>()->sortOrder = 4;
  clickMouse({800, 480});
  EXPECT_EQ(pressed, (std::vector<std::string>{"OnBack", "OnFront", "OnFront"}));
}

TEST_F(Pointer, ReleaseMustBeOverTheButtonThatWasPressed) {
  Object c = canvas();
  // Centres 400 dp apart are 800 px apart, and the buttons are 320 px wide, so no point lies over
  // both.
  Button& a = button(c, "A", Anchor::Center, {-200, 0});
  Button& b = button(c, "B", Anchor::Center, {200, 0});
  input::feedMousePosition(centreOf(a.object()));
  input::feedMouseButton(0, true);
  frames();
  input::feedMousePosition(centreOf(b.object()));
  input::feedMouseButton(0, false);
  frames();
  // Neither button counts: A was left before the release, and B never saw the pointer go down.
  EXPECT_EQ(rec().hits, 0);

  // Greyed while held down: the release does nothing.
  input::feedMousePosition(centreOf(a.object()));
  input::feedMouseButton(0, true);
  frames();
  // Greyed between press and release, so the state at the release has to be looked at too.
  a.interactable = false;
  input::feedMouseButton(0, false);
  frames();
  EXPECT_EQ(rec().hits, 0);
}

TEST_F(Pointer, TouchesPressTheirOwnButtons) {
  Object c = canvas();
  Button& a = button(c, "A", Anchor::Center, {-200, 0});
  Button& b = button(c, "B", Anchor::Center, {200, 0});
  // Added on top of what button() set up, so a press on B both counts as a hit and records the
  // argument 2.
  b.addCall(rec(), "hitWith", 2);
  tap(centreOf(a.object()));
  EXPECT_EQ(rec().hits, 1);

  // Two fingers at once, one on each button.
  input::feedTouch(1, input::TouchPhase::Began, centreOf(a.object()));
  input::feedTouch(2, input::TouchPhase::Began, centreOf(b.object()));
  frames();
  input::feedTouch(1, input::TouchPhase::Ended, centreOf(a.object()));
  input::feedTouch(2, input::TouchPhase::Ended, centreOf(b.object()));
  frames();
  // One hit from the tap and one from each finger. The ids 1 and 2 keep the fingers apart, so each
  // release is matched with its own press.
  EXPECT_EQ(rec().hits, 3);
  EXPECT_EQ(rec().args, (std::vector<int>{2}));

  // A cancelled touch presses nothing.
  input::feedTouch(3, input::TouchPhase::Began, centreOf(a.object()));
  frames();
  // The touch ends right over the button, so nothing but the Canceled phase tells it from a tap.
  input::feedTouch(3, input::TouchPhase::Canceled, centreOf(a.object()));
  frames();
  EXPECT_EQ(rec().hits, 3);
}

TEST_F(Pointer, TouchReportedAlsoAsMouseClickPressesOnce) {
  Object c = canvas();
  Button& b = button(c, "Play", Anchor::Center, {0, 0});
  Vec2 at = centreOf(b.object());
  // Both reports reach the same frame at the same spot, for the press and again for the release,
  // and must add up to one hit.
  input::feedTouch(1, input::TouchPhase::Began, at);
  input::feedMousePosition(at);
  input::feedMouseButton(0, true);
  frames();
  input::feedTouch(1, input::TouchPhase::Ended, at);
  input::feedMouseButton(0, false);
  frames();
  EXPECT_EQ(rec().hits, 1);
}

TEST_F(Pointer, ButtonsWorkWhileTheGameIsFrozen) {
  Object c = canvas();
  Button& b = button(c, "Resume", Anchor::Center, {0, 0});
  b.addCode([] { time::setTimeScale(1); });
  // A scale of 0 stops game time, so a press that waited for it would never come. The button's own
  // code sets the scale back to 1, as a pause menu's Resume does.
  time::setTimeScale(0);
  clickMouse(centreOf(b.object()));
  EXPECT_EQ(rec().hits, 1);
  EXPECT_EQ(time::timeScale(), 1);
}

}  // namespace
}  // namespace sb::ui::test
