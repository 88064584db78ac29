// Keyboard and controller focus: every screen can be used without a pointer.
#include <gtest/gtest.h>

#include <ostream>

#include "UiTestSupport.h"
#include "engine/ui/Focus.h"

namespace sb::ui::test {
namespace {

// Four buttons in a square, made (and so in tab order) TL, TR, BL, BR.
class Focus : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    c = canvas();
    // Offsets are in dp with y up, so TL and TR are the upper row. Buttons of 120 x 40 dp at 100
    // and 50 from the middle leave gaps of 80 and 60, so no two overlap.
    for (auto [name, x, y] : {std::tuple{"TL", -100, 50}, std::tuple{"TR", 100, 50},
                              std::tuple{"BL", -100, -50}, std::tuple{"BR", 100, -50}}) {
      Object o = Object::create(name, c);
      o.add<UiRect>(Anchor::Center, Vec2(float(x), float(y)), Vec2{120, 40});
      // The handler runs long after this loop pass, so it takes its own string by value.
      std::string n = name;
      o.add<Button>(n).addCode([this, n] { pressed.push_back(n); });
    }
    frames();
  }

  // Gives the name of the focused object, or "none" without focus; no button here may carry that
  // name.
  std::string focused() {
    auto f = engine::subsystem<UiSubsystem>()->focused();
    return f ? f->object().name() : "none";
  }
  // The focused button after each key in turn.
  std::vector<std::string> walk(std::initializer_list<const char*> keys) {
    // The focus is read straight after pressKey, so the key must have taken effect by the time
    // that returns.
    std::vector<std::string> out;
    for (const char* k : keys) {
      pressKey(k);
      out.push_back(focused());
    }
    return out;
  }
  // Dereferences without a check: the name must belong to a child of the canvas that has a Button.
  Button& get(const char* name) { return *c.findChild(name).get<Button>(); }

  Object c;
  // Filled by the buttons' own handlers, in the order they were pressed.
  std::vector<std::string> pressed;
};

using Names = std::vector<std::string>;

TEST_F(Focus, TabGoesRoundInDrawingOrder) {
  EXPECT_EQ(focused(), "none");
  EXPECT_EQ(walk({"tab", "tab", "tab", "tab", "tab"}), (Names{"TL", "TR", "BL", "BR", "TL"}));
  // Shift stays down for the rest of the test, so both tabs go backwards: from TL round to BR,
  // then BL.
  input::feedKey("left shift", true);
  EXPECT_EQ(walk({"tab", "tab"}), (Names{"BR", "BL"}));
  EXPECT_TRUE(pressed.empty());
}

TEST_F(Focus, ArrowsMoveToTheNeighbourThatWay) {
  // With nothing focused, the first arrow picks TL whatever its direction. Later, the second "up"
  // and the "left" find no neighbour and leave the focus on TL.
  EXPECT_EQ(walk({"down", "right", "down", "left", "up", "up", "left", "right"}),
            (Names{"TL", "TR", "BR", "BL", "TL", "TL", "TL", "TR"}));
  EXPECT_TRUE(pressed.empty());
}

TEST_F(Focus, ReturnSpaceAndControllerAPressTheFocusedButton) {
  pressKey("return");  // nothing focused yet
  EXPECT_TRUE(pressed.empty());
  // Two tabs put the focus on TR, which the three presses below then share.
  walk({"tab", "tab"});
  pressKey("return");
  pressKey("space");
  input::feedControllerButton(0, true);
  frames(3);  // held down: one press
  input::feedControllerButton(0, false);
  frames();
  EXPECT_EQ(pressed, (Names{"TR", "TR", "TR"}));
}

TEST_F(Focus, ControllerStickMovesOncePerPush) {
  input::feedControllerAxis(0, 1);
  frames(5);
  EXPECT_EQ(focused(), "TL");  // the first push picks the first button
  // The stick has to come back to the middle for a frame before another push counts.
  input::feedControllerAxis(0, 0);
  frames();
  input::feedControllerAxis(0, 0.9f);
  frames(5);
  EXPECT_EQ(focused(), "TR");
  input::feedControllerAxis(0, 0);
  // Minus one on axis 1 is down: TR to BR. One axis is let go and the other pushed within the same
  // frame, and that still counts as a new push.
  input::feedControllerAxis(1, -1);
  frames();
  EXPECT_EQ(focused(), "BR");
}

TEST_F(Focus, SkipsButtonsAPlayerCouldNotPress) {
  get("TR").interactable = false;
  get("BL").navigable = false;
  // Made after the buttons, so drawn over them. It hides just 20 x 20 dp of BR, but covering the
  // centre is enough to rule the button out.
  Object cover = Object::create("Cover", c);  // over BR's centre
  cover.add<UiRect>(Anchor::Center, Vec2{100, -50}, Vec2{20, 20});
  cover.add<Image>(Color::black());
  EXPECT_EQ(walk({"tab", "tab", "right", "down"}), (Names{"TL", "TL", "TL", "TL"}));
  cover.setActive(false);
  EXPECT_EQ(walk({"tab", "tab"}), (Names{"BR", "TL"}));
}

TEST_F(Focus, StaysInsideAModalPanel) {
  // Stretched over the whole canvas and made last, the panel covers the four buttons, so neither
  // tab nor arrows reach them.
  Object pause = panel(c, "Pause", Anchor::Stretch, {0, 0}, {0, 0});
  for (auto [name, y] : {std::pair{"Resume", 40}, std::pair{"Home", -40}}) {
    Object o = Object::create(name, pause);
    o.add<UiRect>(Anchor::Center, Vec2(0, float(y)), Vec2{200, 48});
    std::string n = name;
    o.add<Button>(n).addCode([this, n] { pressed.push_back(n); });
  }
  EXPECT_EQ(walk({"tab", "tab", "tab", "down", "up"}),
            (Names{"Resume", "Home", "Resume", "Home", "Resume"}));
  pressKey("return");
  EXPECT_EQ(pressed, (Names{"Resume"}));
}

TEST_F(Focus, LostWhenTheButtonIsHiddenOrAPointerIsUsed) {
  walk({"tab"});
  c.findChild("TL").setActive(false);
  frames();
  EXPECT_EQ(focused(), "none");
  pressKey("return");
  EXPECT_TRUE(pressed.empty());

  // TL is still hidden, so a fresh start picks the next button in order, TR.
  walk({"tab"});
  EXPECT_EQ(focused(), "TR");
  clickMouse({10, 10});  // a click on nothing
  EXPECT_EQ(focused(), "none");
}

// Button centres with y up; current and want are indexes into them, -1 meaning no button. In
// "in_line_beats_nearer_diagonal", (60, 40) is about 72 away and (100, 0) is 100, yet Right picks
// the latter, index 2.
struct MoveCase {
  const char* name;
  std::vector<Vec2> centres;
  int current;
  detail::Move move;
  int want;
};
std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
  return os << c.name;
}

class MoveFocus : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveFocus, PicksTheExpectedButton) {
  const auto& c = GetParam();
  EXPECT_EQ(detail::moveFocus(c.centres, c.current, c.move), c.want);
}

using detail::Move;
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveFocus,
    ::testing::Values(
        MoveCase{"empty", {}, -1, Move::Next, -1},
        MoveCase{"none_previous_picks_last", {{0, 0}, {1, 0}, {2, 0}}, -1, Move::Previous, 2},
        MoveCase{"none_arrow_picks_first", {{0, 0}, {1, 0}}, -1, Move::Left, 0},
        MoveCase{"previous_wraps", {{0, 0}, {1, 0}, {2, 0}}, 0, Move::Previous, 2},
        MoveCase{"in_line_beats_nearer_diagonal", {{0, 0}, {60, 40}, {100, 0}}, 0, Move::Right, 2},
        MoveCase{"nearest_of_a_row", {{0, 0}, {300, 0}, {100, 0}}, 0, Move::Right, 2},
        MoveCase{"nothing_that_way_stays", {{0, 0}, {100, 0}}, 0, Move::Left, 0},
        MoveCase{"steep_diagonal_is_not_sideways", {{0, 0}, {10, 100}}, 0, Move::Right, 0},
        MoveCase{"down_is_y_down", {{0, 100}, {0, 0}, {0, 200}}, 0, Move::Down, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sb::ui::test
