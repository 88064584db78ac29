// Pressing a button as a player would (the scenario `click`), and what its
// actions do once pressed.
#include <gtest/gtest.h>

#include <ostream>

#include "UiTestSupport.h"

namespace sb::ui::test {
namespace {

using Click = UiTest;

TEST_F(Click, ShownInteractableButtonRunsItsActionsOnce) {
  Object c = canvas();
  Button& b = button(c, "Play", Anchor::Center, {0, 0});
  int code = 0;
  // Added to the action that the button helper has already wired to the recorder, so one click
  // must run both: hits and code each become 1.
  b.addCode([&] { ++code; });
  frames();

  ClickResult r = clickAsPlayer(b);
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(rec().hits, 1);
  EXPECT_EQ(code, 1);
}

// Each way a button can be out of a player's reach: nothing runs and the reason
// names it.
struct BlockedCase {
  const char* name;
  // Runs after the canvas, panel and button are built and before the frames that precede the
  // click, so each case spoils one thing in a setup that would otherwise work.
  std::function<void(Object canvas, Object panel, Button& b)> arrange;
  // Must appear somewhere in the reported reason. The paths in it, such as Canvas/Pause/Resume,
  // come from the object names used in the test body.
  const char* reason;
};
// GoogleTest prints the parameter of a failing case through this; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const BlockedCase& c) {
  return os << c.name;
}

class ClickBlocked : public UiTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(ClickBlocked, RunsNothing) {
  Object c = canvas();
  Object p = panel(c, "Pause", Anchor::Stretch, {0, 0}, {0, 0});
  Button& b = button(p, "Resume", Anchor::Center, {0, 0});
  GetParam().arrange(c, p, b);
  frames();

  ClickResult r = clickAsPlayer(b);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find(GetParam().reason), std::string::npos) << r.reason;
  EXPECT_EQ(rec().hits, 0);
}

// The cases fall into two groups: something on the way from the button up to its canvas is off, or
// something else lies over the button's centre. In the first group the reason names the object
// that is inactive, which may be a parent and not the button.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickBlocked,
    ::testing::Values(
        BlockedCase{"own_object_hidden",
                    [](Object, Object, Button& b) { b.object().setActive(false); },
                    "hidden (Canvas/Pause/Resume is inactive)"},
        BlockedCase{"panel_hidden", [](Object, Object p, Button&) { p.setActive(false); },
                    "hidden (Canvas/Pause is inactive)"},
        BlockedCase{"canvas_hidden", [](Object c, Object, Button&) { c.setActive(false); },
                    "hidden (Canvas is inactive)"},
        BlockedCase{"greyed", [](Object, Object, Button& b) { b.interactable = false; },
                    "not interactable"},
        BlockedCase{"component_disabled", [](Object, Object, Button& b) { b.setEnabled(false); },
                    "disabled"},
        BlockedCase{"canvas_disabled",
                    [](Object c, Object, Button&) { c.get<Canvas>()->setEnabled(false); },
                    "canvas is disabled"},
        BlockedCase{"not_on_a_canvas", [](Object, Object, Button& b) { b.object().setParent({}); },
                    "not on a canvas"},
        BlockedCase{"covered_by_a_later_button",
                    [](Object c, Object, Button&) {
                      // Created after the "Pause" panel on the same canvas, so it is drawn later
                      // and lies on top. At 300 by 300 around the same centre it covers the point
                      // where the click lands.
                      Object o = Object::create("Over", c);
                      o.add<UiRect>(Anchor::Center, Vec2{0, 0}, Vec2{300, 300});
                      o.add<Button>();
                    },
                    "covered at its centre by Button on Canvas/Over"},
        BlockedCase{"covered_by_a_greyed_button",
                    [](Object c, Object, Button&) {
                      Object o = Object::create("Over", c);
                      o.add<UiRect>(Anchor::Center, Vec2{0, 0}, Vec2{300, 300});
                      // A greyed button does nothing itself but still takes the click, so the
                      // button below it stays out of reach.
                      o.add<Button>().interactable = false;
                    },
                    "covered at its centre by Button on Canvas/Over"},
        BlockedCase{"covered_by_a_blocking_panel",
                    [](Object c, Object, Button&) {
                      Object o = Object::create("Loading", c);
                      o.add<UiRect>(Anchor::Stretch, Vec2{0, 0}, Vec2{0, 0});
                      o.add<Image>(Color::black());
                    },
                    "covered at its centre by Image on Canvas/Loading"},
        BlockedCase{"covered_by_a_higher_canvas",
                    [](Object, Object, Button&) {
                      Object top = Object::create("Dialog");
                      // The sort order puts this whole canvas above the first one. The Image sits
                      // on the canvas object itself, which is why the reason gives only "Dialog"
                      // as the path.
                      top.add<Canvas>().sortOrder = 5;
                      top.add<Image>(Color::black());
                    },
                    "covered at its centre by Image on Dialog"}),
    [](const auto& info) { return std::string(info.param.name); });

// Puts five kinds of near miss into one scene, and the click must still get through. "Edge" is 40
// wide and placed 60 to the right, so it cannot reach the centre at 0, the one point that counts.
TEST_F(Click, WhatDoesNotCoverAButton) {
  Object c = canvas();
  // A blocking panel drawn before (under) the button.
  Object behind = Object::create("Behind", c);
  behind.add<UiRect>(Anchor::Stretch, Vec2{0, 0}, Vec2{0, 0});
  behind.add<Image>(Color::black());
  Button& b = button(c, "Play", Anchor::Center, {0, 0});
  // Its own picture and caption are part of it.
  Object icon = Object::create("Icon", b.object());
  icon.add<Image>(Color::white());
  icon.add<Label>("Play");
  // A see-through overlay on top of everything.
  Object glow = Object::create("Glow", c);
  glow.add<UiRect>(Anchor::Stretch, Vec2{0, 0}, Vec2{0, 0});
  // The overlay stretches over the button's centre and is drawn last on this canvas, so with
  // blocksPointer left on it would be the thing that takes the click.
  glow.add<Image>(Color(1, 1, 1, 0.2f)).blocksPointer = false;
  // A later button overlapping its right end but not its centre.
  button(c, "Edge", Anchor::Center, {60, 0}, {40, 48});
  // A big button on a canvas drawn below this one.
  Object low = canvas("Hud", -1);
  // Large enough to cover the centre, but its canvas has sort order -1 and so lies below.
  button(low, "Under", Anchor::Center, {0, 0}, {400, 400});
  frames();

  ClickResult r = clickAsPlayer(b);
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(rec().hits, 1);
}

TEST_F(Click, IntegerArgumentReachesTheNamedOperation) {
  Object c = canvas();
  Object o = Object::create("Level3", c);
  o.add<UiRect>();
  Button& b = o.add<Button>("3");
  // Each action keeps its own integer, and actions run in the order they were added, hence 3
  // before 7.
  b.addCall(rec(), "hitWith", 3).addCall(rec(), "hitWith", 7);
  frames();

  ASSERT_TRUE(clickAsPlayer(b).ok);
  EXPECT_EQ(rec().args, (std::vector<int>{3, 7}));
}

TEST_F(Click, BadActionsLogOneLineEachAndTheRestStillRun) {
  Object c = canvas();
  Object o = Object::create("Menu", c);
  o.add<UiRect>();
  Button& b = o.add<Button>();
  Object gone = Object::create("Gone");
  // Wired while it is alive and destroyed before the click, so the action is left with a target
  // that no longer exists.
  auto& goneRec = gone.add<Recorder>();
  b.addCall(rec(), "hti")         // a misspelt name
      .addCall(rec(), "hitWith")  // an integer operation without its integer
      .addCall(goneRec, "hit")    // its object destroyed meanwhile
      .addCall(rec(), "fail")     // raises a null reference
      .addCode([] { throw IndexError("index 9 outside an array of 6"); })
      .addCall(rec(), "hit");
  Object::destroy(gone);
  frames();

  // Opened only after the wiring, because wiring a wrong name or a missing integer writes error
  // lines of its own, which would upset the total of five below.
  LogCapture log;
  ASSERT_TRUE(clickAsPlayer(b).ok);
  // The one good action was added last, so this hit proves that none of the five failures before
  // it stopped the list.
  EXPECT_EQ(rec().hits, 1);
  EXPECT_EQ(log.count("no operation \"hti\" on Recorder"), 1u);
  EXPECT_EQ(log.count("needs an integer"), 1u);
  EXPECT_EQ(log.count("the target of action \"hit\" is missing"), 1u);
  EXPECT_EQ(log.count("null reference in Recorder.fail"), 1u);
  // A code action has no operation name to report, so its error is logged under Button.click.
  EXPECT_EQ(log.count("index out of range in Button.click"), 1u);
  EXPECT_EQ(log.lines().size(), 5u);
}

// A misspelt or mismatched operation shows when the button is wired, as an error
// line (which fails a scenario run), not only when someone presses the button.
TEST_F(Click, WiringChecksTheOperationAtOnce) {
  Object c = canvas();
  Object o = Object::create("Menu", c);
  o.add<UiRect>();
  Button& b = o.add<Button>();
  // No frame runs and nothing is clicked in this test, so what the watch collects can come only
  // from addCall.
  ErrorWatch errors;
  b.addCall(rec(), "hit").addCall(rec(), "hitWith", 2);
  EXPECT_TRUE(errors.take().empty());
  b.addCall(rec(), "hti").addCall(rec(), "hitWith").addCall(rec(), "hit", 4);
  EXPECT_EQ(errors.take(),
            (std::vector<std::string>{
                "button wiring: no operation \"hti\" on Recorder",
                "button wiring: operation Recorder.hitWith needs an integer argument",
                "button wiring: operation Recorder.hit takes no argument"}));
}

TEST_F(Click, AnActionThatHidesItsPanelDoesNotStopTheOthers) {
  Object c = canvas();
  Object p = panel(c, "Pause", Anchor::Stretch, {0, 0}, {0, 0});
  Button& b = button(p, "Resume", Anchor::Center, {0, 0});
  // Put in front of the action wired by the helper, so the panel is already hidden when the hit
  // runs; at the end of the list it would prove nothing. The captured p is const inside the
  // lambda, so a copy of the handle is made to change the same object.
  b.actions.insert(b.actions.begin(), ButtonAction::run([p] { Object(p).setActive(false); }));
  frames();

  ASSERT_TRUE(clickAsPlayer(b).ok);
  EXPECT_EQ(rec().hits, 1);
  // The panel is hidden by now, so a second click is refused and the hits stay at 1.
  EXPECT_FALSE(clickAsPlayer(b).ok);
  EXPECT_EQ(rec().hits, 1);
}

TEST_F(Click, ScenarioHelpersFindTheButtonOrLabel) {
  Object c = canvas();
  Button& b = button(c, "Buy", Anchor::Center, {0, 0});
  // With its own text gone, the button's text has to come from the Label on its child.
  b.text.clear();
  Object caption = Object::create("Caption", b.object());
  caption.add<Label>("1000");
  Object coins = Object::create("Coins", c);
  Label& l = coins.add<Label>("250");
  frames();

  EXPECT_EQ(textOf(b.object(), nullptr), "1000");
  EXPECT_EQ(textOf({}, l.shared_from_this()), "250");
  // The canvas has labels further down but is itself neither button nor label, so there is no
  // answer. Likewise the caption below does not report the button it belongs to.
  EXPECT_EQ(textOf(c, nullptr), std::nullopt);
  EXPECT_EQ(interactableOf(caption, nullptr), std::nullopt);
  b.interactable = false;
  EXPECT_EQ(interactableOf({}, b.shared_from_this()), false);
  // The form used by scripts returns a text: empty for a click that worked, otherwise the reason.
  EXPECT_NE(clickForScenario(b.object(), nullptr).find("not interactable"), std::string::npos);
  b.interactable = true;
  EXPECT_EQ(clickForScenario(b.object(), nullptr), "");
  EXPECT_EQ(clickForScenario(coins, nullptr), "no button there");
  EXPECT_EQ(rec().hits, 1);
}

TEST_F(Click, CopiesRetargetActionsInsideTheCopiedTree) {
  Object c = canvas();
  Object row = Object::create("Row", c);
  auto& own = row.add<Recorder>();
  Object o = Object::create("Go", row);
  o.add<UiRect>();
  Button& b = o.add<Button>();
  // One target lies inside the tree about to be copied and the other outside it. The copy must
  // treat them differently.
  b.addCall(own, "hit").addCall(rec(), "hitWith", 2);

  Object copy = Object::instantiate(row, c);
  Ref<Button> cb = copy.findChild("Go").get<Button>();
  ASSERT_TRUE(cb);
  // The inner target now points to the copy's own Recorder; left as it was, pressing the copied
  // button would act on the original row. The outer one still points to the shared recorder.
  EXPECT_EQ(cb->actions[0].target.lock(), copy.get<Recorder>().lock());
  EXPECT_EQ(cb->actions[1].target.lock(), rec().shared_from_this());
  // The integer is shown in brackets only for the action that has one.
  EXPECT_EQ(Button::staticClassInfo().field("actions")->text(*cb),
            "[Recorder.hit, Recorder.hitWith(2)]");
}

}  // namespace
}  // namespace sb::ui::test
