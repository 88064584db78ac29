// Keys and buttons: held, and down / up for exactly the frame after the feed.
#include "InputTestSupport.h"

namespace sb::input::test {
namespace {

using Keys = InputTest;

// Edges and held state are separate: the second frame still reads the key as held but no longer as
// newly down. The release follows the same rule, so key() stays true after the feed until the next
// frame starts.
TEST_F(Keys, DownHeldUpFrames) {
  feedKey("w", true);
  EXPECT_FALSE(key("w")) << "feeds show only once the frame starts";
  frames();
  EXPECT_TRUE(key("w"));
  EXPECT_TRUE(keyDown("w"));
  EXPECT_FALSE(keyUp("w"));
  frames();
  EXPECT_TRUE(key("w"));
  EXPECT_FALSE(keyDown("w"));
  feedKey("w", false);
  EXPECT_TRUE(key("w"));
  frames();
  EXPECT_FALSE(key("w"));
  EXPECT_TRUE(keyUp("w"));
  EXPECT_FALSE(keyDown("w"));
  frames();
  EXPECT_FALSE(keyUp("w"));
  EXPECT_FALSE(key("a")) << "other keys untouched";
}

// Changes to one key are played out one per frame, in the order fed: down, up, down, then held on
// the fourth frame. If the last feed simply won, the first press and its release would be lost.
TEST_F(Keys, PressAndReleaseInOneFrameStillShowDownThenUp) {
  feedKey("space", true);
  feedKey("space", false);
  feedKey("space", true);
  frames();
  EXPECT_TRUE(keyDown("space"));
  frames();
  EXPECT_TRUE(keyUp("space"));
  EXPECT_FALSE(key("space"));
  frames();
  EXPECT_TRUE(keyDown("space"));
  frames();
  EXPECT_TRUE(key("space"));
  EXPECT_FALSE(keyDown("space") || keyUp("space"));
}

// A down edge needs a change from up to down, so feeding down again for a held key leaves it held
// without a second press.
TEST_F(Keys, RepeatedDownIsNotANewPress) {
  feedKey("a", true);
  frames();
  feedKey("a", true);
  frames();
  EXPECT_TRUE(key("a"));
  EXPECT_FALSE(keyDown("a"));
}

// The log is compared before the reads, so the single line comes from the feed and the frame. The
// whole list is compared, which also rules out extra lines.
TEST_F(Keys, UnknownKeyNameLogsOnceAndReadsUp) {
  LogCapture log;
  feedKey("spacebar", true);
  frames();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"unknown key \"spacebar\""});
  EXPECT_FALSE(key("spacebar"));
  EXPECT_FALSE(keyDown("spacebar"));
}

TEST_F(Keys, EveryDocumentedNameIsAKeyAndNothingElse) {
  for (const char* name :
       {"a", "z", "0", "9", "space", "return", "escape", "tab", "backspace", "up", "down", "left",
        "right", "left shift", "right shift", "left ctrl", "f1", "f12"})
    EXPECT_TRUE(isKey(name)) << name;
  // Near misses: f0 and f13 sit just outside f1 to f12, and a leading or doubled space is not
  // trimmed or collapsed.
  for (const char* name : {"", "spacebar", "f0", "f13", "aa", "left alt", " space", "left  shift"})
    EXPECT_FALSE(isKey(name)) << "\"" << name << "\"";
}

// "C" is the key the help text names as C: every name is taken in any letter case,
// fed and read alike.
TEST_F(Keys, NamesAreTakenInAnyLetterCase) {
  for (const char* name : {"A", "C", "Space", "RETURN", "F1", "F12", "Left Shift"})
    EXPECT_TRUE(isKey(name)) << name;
  LogCapture log;
  // Press and release use different letter cases, so both must reach the same key or the release
  // would leave it held.
  feedKey("C", true);
  frames();
  EXPECT_TRUE(keyDown("c"));
  EXPECT_TRUE(key("C"));
  feedKey("c", false);
  frames();
  EXPECT_TRUE(keyUp("C"));
  EXPECT_FALSE(key("c"));
  EXPECT_TRUE(log.lines().empty());
}

// Each named button and every way to press it.
struct ButtonCase {
  const char* button;
  // Used only in the test name, where gtest accepts just letters, digits and underscores.
  const char* how;
  // Called with true to press and false to release.
  std::function<void(bool)> feed;
};

// InputTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Buttons : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, FollowTheirSources) {
  const auto& c = GetParam();
  c.feed(true);
  frames();
  EXPECT_TRUE(button(c.button));
  EXPECT_TRUE(buttonDown(c.button));
  frames();
  EXPECT_TRUE(button(c.button));
  EXPECT_FALSE(buttonDown(c.button));
  c.feed(false);
  frames();
  EXPECT_FALSE(button(c.button));
  EXPECT_TRUE(buttonUp(c.button));
  frames();
  EXPECT_FALSE(buttonUp(c.button));
}

// Jump has three sources, so the source is part of the name to keep names unique, as in
// Jump_controllerA.
INSTANTIATE_TEST_SUITE_P(
    Sources, Buttons,
    ::testing::Values(ButtonCase{"Jump", "space", [](bool d) { feedKey("space", d); }},
                      ButtonCase{"Jump", "controllerA", [](bool d) { feedControllerButton(0, d); }},
                      ButtonCase{"Jump", "fed", [](bool d) { feedButton("Jump", d); }},
                      ButtonCase{"Fire1", "leftCtrl", [](bool d) { feedKey("left ctrl", d); }},
                      ButtonCase{"Fire1", "mouse0", [](bool d) { feedMouseButton(0, d); }},
                      ButtonCase{"Brake", "fedByName", [](bool d) { feedButton("Brake", d); }}),
    [](const auto& info) { return std::string(info.param.button) + "_" + info.param.how; });

// Edges come from the combined state of the sources, not from each one. The controller joining a
// held space gives no new down, and up appears only when the last source lets go.
TEST_F(Keys, TwoSourcesOfOneButtonPressItOnce) {
  feedKey("space", true);
  frames();
  feedControllerButton(0, true);
  frames();
  EXPECT_FALSE(buttonDown("Jump"));
  feedKey("space", false);
  frames();
  EXPECT_TRUE(button("Jump")) << "the controller still holds it";
  EXPECT_FALSE(buttonUp("Jump"));
  feedControllerButton(0, false);
  frames();
  EXPECT_TRUE(buttonUp("Jump"));
  EXPECT_FALSE(button("Jump"));
  EXPECT_FALSE(button("Fire1"));
}

}  // namespace
}  // namespace sb::input::test
