// The scenario language against small scenes built in the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include <cstdio>
#include <filesystem>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/Scenario.h"
#include "tests/support/EngineFixture.h"

namespace sb {
namespace {

// The component that the scripts act on. `expect field` and `set` reach its state by the names
// given to SB_REFLECT, `call` reaches its operations the same way, and onFrame turns held or
// pressed input into numbers that a script can compare.
class Counter : public Component {
  SB_COMPONENT(Counter)
 public:
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  int jumpFrames = 0;
  std::string label = "start";
  // Object references that scripts look through, as in `Counter.panel` or `Counter.items[1]`.
  // buildScene fills both; on a Counter made without it, as on "Hidden", they stay as constructed.
  Object panel;
  Array<Object> items;
  void bump() { ++count; }
  void add(int n) { count += n; }
  void quitGame() { engine::quit(); }
  void say() { logLine("said \"hello\" to " + std::to_string(count)); }
  void breakIt() { Object().name(); }  // reads through an empty reference
  // Calls by name at run time, so the wrong name compiles and shows up only as a log line, which
  // the error line tests need.
  void callMissing() { call("nothing"); }
  void postBroken() {
    // The throw happens when the posted work runs, not inside this operation, so the `call` line
    // itself succeeds and the error falls on whichever later line runs the next frame.
    postToMainThread([] { throw IndexError("item 3 of 2"); });
  }
  // The three inputs leave different traces: count goes up when space goes down, jumpFrames goes
  // up on each frame that sees "Jump" held, and flag latches, since nothing here sets it back to
  // false.
  void onFrame() override {
    if (input::keyDown("space")) ++count;
    if (input::axis("Vertical") > 0.5f) flag = true;
    if (input::button("Jump")) ++jumpFrames;
  }
};

// Scripts and expected messages spell these names as strings, so renaming one here breaks tests at
// run time and not at compile time.
SB_REFLECT(Counter) {
  r.field("count", &Counter::count)
      .field("speed", &Counter::speed)
      .field("flag", &Counter::flag)
      .field("jumpFrames", &Counter::jumpFrames)
      .field("label", &Counter::label)
      .field("panel", &Counter::panel)
      .field("items", &Counter::items);
  // The signature decides what `call` accepts: add takes an int, so `call Counter.add` fails for
  // lack of one, while bump takes nothing, so `call Counter.bump 3` fails for the extra one.
  r.op("bump", &Counter::bump)
      .op("add", &Counter::add)
      .op("quitGame", &Counter::quitGame)
      .op("say", &Counter::say)
      .op("breakIt", &Counter::breakIt)
      .op("callMissing", &Counter::callMissing)
      .op("postBroken", &Counter::postBroken);
}

// Reads through an empty reference every frame.
class Breaker : public Component {
  SB_COMPONENT(Breaker)
 public:
  void onFrame() override { Object().name(); }
};
SB_REFLECT(Breaker) {}

// Builds the scene that the scripts rely on. The root's name comes from the scene's, so "one"
// gives "oneRoot" and "two" gives "twoRoot", which lets a path such as `twoRoot:Counter` prove
// which scene is loaded. The root's Counter is the only active one, so a plain `Counter` means
// that one.
void buildScene(const char* name) {
  Object root = Object::create(std::string(name) + "Root");
  Counter& c = root.add<Counter>();
  c.panel = Object::create("Panel", root);
  c.items.push_back(Object::create("ItemA", root));
  c.items.push_back(Object::create("ItemB", root));
  // One active and one inactive item, so that `expect active` and `expect inactive` can each be
  // tried through the same array.
  c.items[1].setActive(false);
  Object hidden = Object::create("Hidden");
  hidden.setActive(false);
  hidden.add<Counter>().count = 7;
  Object::create("Spot").transform().setPosition({1, 2, 3});
  // A second Counter on the same object, with a different value: `Hidden:Counter` must give 7, the
  // one added first, and not 8.
  hidden.add<Counter>().count = 8;
}

// Every test starts with scene "one" loaded and one frame run. Within a test the scene lives on
// from one run() to the next, so counts carry over, while each run numbers its script lines from 1
// again.
class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::freshEngine();
    // The key, button and axis commands need the input subsystem in the engine before any frame
    // runs, because Counter::onFrame reads them through it.
    engine::addSubsystem(input::makeInputSubsystem());
    scenes::registerScene("one", [] { buildScene("one"); });
    scenes::registerScene("two", [] { buildScene("two"); });
    // The order gives the build indexes: `load #0` is "one". "nowhere" and `#9` are refused
    // because they are not in this list.
    scenes::setBuildList({"one", "two"});
    scenes::loadNow("one");
    engine::frame(1.0f / 60);
  }
  void TearDown() override { testing::endEngine(); }

  // Runs text and returns the result, capturing what the runner printed.
  scenario::Result run(const std::string& text) {
    // Text still waiting in the stdout buffer would otherwise be flushed into the capture and turn
    // up in `out`, which one test compares as a whole.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    scenario::Result r = scenario::runText(text, "t.scn", services);
    out = ::testing::internal::GetCapturedStdout();
    return r;
  }
  // Empty unless a test fills it before calling run(). The bad line cases depend on that: with no
  // hooks, `click`, `expect volume` and `screenshot` fail with "no UI to click with", "no audio"
  // and "no renderer".
  scenario::Services services;
  // Holds the output of the latest run only; each run() replaces it.
  std::string out;
};

TEST_F(ScenarioTest, TokensSplitOnBlanksWithQuotesAndComments) {
  auto t = scenario::tokenize(R"(expect text A.b == "two words" # comment)");
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (std::vector<std::string>{"expect", "text", "A.b", "==", "two words"}));
  // Inside quotes, \" stands for a plain quote and does not end the token, so the second token is
  // a "q" b with its inner quotes kept.
  EXPECT_EQ(scenario::tokenize(R"(say "a \"q\" b")")->at(1), "a \"q\" b");
  // An unclosed quote gives no token list at all, which differs from the next case: a line with
  // only a comment gives a list that is there but empty, and so is no error.
  EXPECT_FALSE(scenario::tokenize(R"(say "open)"));
  EXPECT_TRUE(scenario::tokenize("   # only a comment")->empty());
  // "#N" is a build index or a target number, not a comment.
  EXPECT_EQ(*scenario::tokenize("load #2 # back to the menu"),
            (std::vector<std::string>{"load", "#2"}));
}

TEST_F(ScenarioTest, PassAndFailCountsAndTheClosingLine) {
  auto r =
      run("expect field Counter.count == 0\n"
          "call Counter.bump\n"
          "expect field Counter.count == 1\n"
          "expect field Counter.count == 5\n");
  EXPECT_EQ(r.passed, 2);
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(out.find("t.scn:4: expected Counter.count == 5, got 1"), std::string::npos) << out;
  EXPECT_NE(out.find("2 passed, 1 failed\n"), std::string::npos) << out;
}

TEST_F(ScenarioTest, WithinRunsFramesUntilTheExpectationHolds) {
  // "Jump" held counts one a frame: ten frames reach 10, not at once.
  auto r =
      run("button Jump down\n"
          "within 1 expect field Counter.jumpFrames >= 10\n"
          "button Jump up\n"
          "frames 1\n"
          "expect field Counter.jumpFrames == 10\n");
  EXPECT_EQ(r.passed, 2) << out;
  EXPECT_EQ(r.failed, 0) << out;
  // One that never holds fails after its time with the last value seen, having run
  // 0.5 s of frames (30 at 1/60 s) and no more.
  r =
      run("button Jump down\n"
          "within 0.5 expect field Counter.jumpFrames == 99\n"
          "button Jump up\n");
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(out.find("t.scn:2: expected Counter.jumpFrames == 99 within 0.5 s, got 40"),
            std::string::npos)
      << out;
  // Already true: passes without running a frame.
  r =
      run("button Jump down\n"
          "within 5 expect field Counter.jumpFrames == 40\n"
          "button Jump up\n"
          "expect field Counter.jumpFrames == 40\n");
  EXPECT_EQ(r.passed, 2) << out;
  // A bad inner expectation or time fails its line at once.
  r = run("within 1 expect nosuch\nwithin -1 expect field Counter.count == 0\n");
  EXPECT_EQ(r.failed, 2) << out;
  EXPECT_NE(out.find("unknown expectation"), std::string::npos) << out;
}

TEST_F(ScenarioTest, CountsLiveObjectsByExactNameActiveOrNot) {
  Object::create("Mark");
  // This "Mark" is a child and will be inactive, while the one above is an active root, so the
  // count of 2 shows that neither depth nor active state matters.
  Object hidden = Object::create("Mark", Object::create("Strip"));
  hidden.setActive(false);
  Object::create("Marker");
  auto r =
      run("expect count Mark == 2\n"
          "expect count Marker == 1\n"
          "expect count Mar == 0\n"
          "expect count Mark > 2\n");
  EXPECT_EQ(r.passed, 3) << out;
  EXPECT_NE(out.find("t.scn:4: expected count Mark > 2, got 2"), std::string::npos) << out;
  // Destroyed objects no longer count once the frame has taken them away.
  Object::destroy(hidden);
  r = run("frames 1\nexpect count Mark == 1\n");
  EXPECT_EQ(r.failed, 0) << out;
}

TEST_F(ScenarioTest, TargetsByTypeIndexAndPath) {
  // Counter (active) is the first; the two on the inactive "Hidden" are reached by path only.
  auto r =
      run("expect field Counter#0.count == 0\n"
          "expect field Hidden:Counter.count == 7\n"
          "expect field oneRoot:Counter.speed == 1.5\n");
  EXPECT_EQ(r.failed, 0) << out;
  r = run("expect field Counter#1.count == 7\n");
  // `#N` counts from 0 over the active components only, so `#1` asks for a second active Counter
  // and the scene has just one. The value 7 does exist, but on an inactive object.
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(out.find("no active Counter #1"), std::string::npos) << out;
}

// A line that cannot be carried out fails with its reason; the next line still runs.
struct BadLine {
  // Becomes part of the test's name through the naming lambda at the end of the list, so it must
  // be unique there and hold only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* line;
  // Searched for anywhere in the output, so a distinctive piece of the message is enough.
  const char* reason;
};

class ScenarioBadLine : public ScenarioTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ScenarioBadLine, FailsWithAReasonAndTheRunGoesOn) {
  const BadLine& c = GetParam();
  std::string before = scenes::activeName();
  // The good second line does two jobs: it shows that the run went on, and its `== 0` shows that
  // the refused line changed nothing. `call Counter.bump 3`, for example, must not bump before it
  // complains.
  auto r = run(std::string(c.line) + "\nexpect field Counter.count == 0\n");
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_EQ(r.passed, 1) << out;
  EXPECT_NE(out.find("t.scn:1: "), std::string::npos) << out;
  EXPECT_NE(out.find(c.reason), std::string::npos) << out;
  EXPECT_NE(out.find("1 passed, 1 failed\n"), std::string::npos) << out;
  // Matters for the `load` cases: a refused load must leave the current scene in place.
  EXPECT_EQ(scenes::activeName(), before);
}

// Several cases sit at number limits. 4294967296 is 2 to the 32nd, which cut to 32 bits would
// become 0, so `Counter#4294967296` would silently mean `Counter#0` and `frames 4294967296` would
// run nothing. `wait 4e7` at 1/60 s would need 2.4 billion frames, over the maximum of 1000000000.
// "inf" and "nan" must be refused as not being numbers, since comparisons with NaN are false and
// could slip past a range check.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioBadLine,
    ::testing::Values(
        BadLine{"UnknownCommand", "jump around", "unknown command \"jump\""},
        BadLine{"UnknownOperation", "call Counter.nothing", "has no operation \"nothing\""},
        BadLine{"MissingArgument", "call Counter.add", "add needs an integer"},
        BadLine{"ExtraArgument", "call Counter.bump 3", "bump takes no argument"},
        BadLine{"UnknownField", "expect field Counter.missing == 1", "has no field \"missing\""},
        BadLine{"UnknownOperator", "expect field Counter.count ~= 1", "unknown operator"},
        BadLine{"OrderingOnText", "expect field Counter.label < 3", "needs numbers"},
        BadLine{"BadValue", "set Counter.count abc", "cannot set Counter.count"},
        BadLine{"UnknownScene", "load nowhere", "not in the build list"},
        BadLine{"UnknownBuildIndex", "load #9", "not in the build list"},
        BadLine{"IndexOutsideArray", "expect field Counter.items[5] == x",
                "outside the array of 2"},
        BadLine{"IndexTooLarge", "expect field Counter.items[99999999999] == x", "bad element"},
        BadLine{"TargetNumberTooLarge", "expect field Counter#4294967296.count == 0", "bad index"},
        BadLine{"FramesNotANumber", "frames x", "not a number"},
        BadLine{"WaitForever", "wait inf", "not a number"},
        BadLine{"WaitBackwards", "wait -1", "SECONDS >= 0"},
        BadLine{"FrameTimeNaN", "dt nan", "not a number"},
        BadLine{"FrameTimeZero", "dt 0", "dt needs SECONDS from 0.0001 to 1"},
        // Rounds to 0 as a float: a wait would never end.
        BadLine{"FrameTimeTiny", "dt 1e-50", "dt needs SECONDS from 0.0001 to 1"},
        BadLine{"FrameTimeHuge", "dt 1e308", "dt needs SECONDS from 0.0001 to 1"},
        BadLine{"FrameTimeLong", "dt 1e9", "dt needs SECONDS from 0.0001 to 1"},
        BadLine{"WaitPastTheMaximum", "wait 4e7", "more than 1000000000 frames"},
        BadLine{"WithinPastTheMaximum", "within 4e7 expect field Counter.count == 1",
                "more than 1000000000 frames"},
        BadLine{"FramesPast32Bits", "frames 4294967296", "from 0 to 1000000000"},
        BadLine{"FramesNotWhole", "frames 1.5", "whole number of frames"},
        BadLine{"UnknownKey", "key hyperspace down", "unknown key \"hyperspace\""},
        BadLine{"PressUnknownKey", "press hyperspace", "unknown key \"hyperspace\""},
        BadLine{"KeyNeitherDownNorUp", "key space sideways", "expected down or up"},
        BadLine{"ButtonWithoutState", "button Jump", "usage: button NAME down|up"},
        BadLine{"UnterminatedQuote", "say \"open", "unterminated quote"},
        BadLine{"NoUi", "click Counter.panel", "no UI to click with"},
        BadLine{"NoAudio", "expect volume == 1", "no audio"},
        BadLine{"NoRenderer", "screenshot shot.png", "no renderer"},
        BadLine{"NoButtonHeld", "expect interactable Counter.panel", "holds no button"},
        BadLine{"UnknownExpectation", "expect miracle", "unknown expectation"},
        BadLine{"CountNotAnInteger", "expect count Mark > 1.5", "not an integer"},
        BadLine{"CountWithoutOperator", "expect count Mark", "usage: expect count NAME OP INT"},
        BadLine{"ShowWhat", "show prefs coins", "usage: show TARGET.FIELD | show pref KEY"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// Error lines the game writes while a line runs fail that line, whoever wrote
// them: a hook, an operation the line called, posted work.
struct ErrorCase {
  const char* name;
  const char* lines;
  const char* error;
  int at;  // the line that fails, counted in the run below
};

class ScenarioErrorLine : public ScenarioTest, public ::testing::WithParamInterface<ErrorCase> {};

// Runs the same lines twice: undeclared, where the error must fail the line that was running, and
// then declared by `expect error`, where it must count as the one passed expectation and fail
// nothing.
TEST_P(ScenarioErrorLine, FailsTheLineThatRanUnlessDeclared) {
  const ErrorCase& c = GetParam();
  auto r = run(std::string("frames 1\n") + c.lines + "\nexpect field Counter.count == 0\n");
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_EQ(r.passed, 1) << out;
  // The case's text must follow "error line: " directly, so `error` has to be the beginning of the
  // logged line; the rest of that line may be left out.
  EXPECT_NE(out.find("t.scn:" + std::to_string(c.at) + ": error line: " + c.error),
            std::string::npos)
      << out;

  // Declared first, the same error is a passed expectation.
  std::string quoted;
  // The text goes inside a quoted script token, so its own quotes need a backslash: no operation
  // "nothing" is written as no operation \"nothing\". Without this the token would end at the
  // first inner quote.
  for (const char* p = c.error; *p; ++p)
    quoted += *p == '"' ? std::string("\\\"") : std::string(1, *p);
  r = run("expect error \"" + quoted + "\"\n" + c.lines + "\n");
  EXPECT_EQ(r.failed, 0) << out;
  EXPECT_EQ(r.passed, 1) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioErrorLine,
    ::testing::Values(ErrorCase{"NullReference", "call Counter.breakIt", "error: null reference",
                                2},
                      ErrorCase{"UnknownOperation", "call Counter.callMissing",
                                "no operation \"nothing\" on Counter", 2},
                      // Posted work runs at the start of the next frame: the line running it fails.
                      ErrorCase{"PostedWork", "call Counter.postBroken\nframes 1",
                                "error: posted work: item 3 of 2", 3}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(ScenarioTest, ADeclaredErrorMustComeAndMatch) {
  // Declared, never written: fails at the end of the run.
  auto r = run("expect error \"null reference\"\nframes 2\n");
  // Takes three short runs through the rules of a declaration. One that is still open when the
  // script ends counts as a failure of its own, even though each line of the script worked.
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_NE(out.find("expected an error line containing \"null reference\", got none"),
            std::string::npos)
      << out;
  // The next error line must carry the text; another one fails.
  r = run("expect error \"index\"\ncall Counter.breakIt\n");
  // One failure, not two: the wrong error uses up the declaration, so the same mismatch is not
  // reported again as a missing error at the end.
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_NE(out.find("t.scn:2: expected an error line containing \"index\", got \"error: null"),
            std::string::npos)
      << out;
  // Each declaration covers one line: a second error fails.
  r = run("expect error \"null reference\"\ncall Counter.breakIt\ncall Counter.breakIt\n");
  EXPECT_EQ(r.passed, 1) << out;
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_NE(out.find("t.scn:3: error line: error: null reference"), std::string::npos) << out;
}

// A hook that fails every frame: `expect errors` covers the next line's lines.
TEST_F(ScenarioTest, ExpectErrorsCoversEveryErrorOfTheNextLine) {
  // buildScene is called here too, so that the broken scene has an active Counter for the `expect
  // field` line to read.
  scenes::registerScene("broken", [] {
    buildScene("broken");
    Object::create("Bad").add<Breaker>();
  });
  // The list is set as a whole, so the first two scenes are named again and keep their indexes.
  scenes::setBuildList({"one", "two", "broken"});
  auto r = run("load broken\n");
  EXPECT_EQ(r.failed, 1) << out;  // the first frame's error, undeclared
  r = run(
      "expect errors \"null reference in Breaker\"\nframes 5\nexpect field Counter.count == 0\n");
  // Five frames write five error lines, all covered by the single declaration. The two passes are
  // that declaration and the field check.
  EXPECT_EQ(r.failed, 0) << out;
  EXPECT_EQ(r.passed, 2) << out;
  // Only the next line: the one after fails again, and none at all fails too.
  r = run("expect errors \"null reference in Breaker\"\nframes 1\nframes 1\n");
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_NE(out.find("t.scn:3: error line: error: null reference in Breaker"), std::string::npos)
      << out;
  r = run("expect errors \"index\"\nframes 1\n");
  EXPECT_EQ(r.failed, 2) << out;  // the null references, and no index error among them
  EXPECT_NE(out.find("expected error lines containing \"index\", got none"), std::string::npos)
      << out;
}

TEST_F(ScenarioTest, UnknownSceneWritesOneLogLineAndLoadsNothing) {
  LogCapture log;
  // Kept from before the run: if the refused load had rebuilt the scene after all, this object
  // would be gone, even though the active scene's name would still read "one".
  Object root = Object::find("oneRoot");
  uint64_t loads = scenes::loadCount();
  auto r = run("load nowhere\nframes 2\nexpect scene one\n");
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_EQ(r.passed, 1) << out;
  // Compares the complete log, so a second message, during the load or in the two frames after it,
  // would fail the test.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"scene \"nowhere\" is not in the build list"}));
  EXPECT_EQ(scenes::loadCount(), loads);
  EXPECT_TRUE(root.alive());
}

TEST_F(ScenarioTest, SetShowAndCompareWithTolerance) {
  // 2.25 differs from 2.2 by 0.05, which is inside `~0.1`, so the first comparison passes; the
  // next line gives no tolerance and the same two numbers count as different. Object references
  // compare by name and an array prints as its names in brackets. The three `set` lines and the
  // `show` add nothing to the seven passes.
  auto r =
      run("set Counter.speed 2.25\n"
          "set Counter.flag true\n"
          "set Counter.label \"a b\"\n"
          "show Counter.speed\n"
          "expect field Counter.speed == 2.2 ~0.1\n"
          "expect field Counter.speed != 2.2\n"
          "expect field Counter.speed > 2\n"
          "expect field Counter.flag == true\n"
          "expect field Counter.label == \"a b\"\n"
          "expect field Counter.items == \"[ItemA, ItemB]\"\n"
          "expect field Counter.items[1] == ItemB\n");
  EXPECT_EQ(r.failed, 0) << out;
  EXPECT_EQ(r.passed, 7);
  EXPECT_NE(out.find("Counter.speed = 2.25"), std::string::npos) << out;
}

TEST_F(ScenarioTest, ShowPrefPrintsStoredIntegersAndTexts) {
  auto r =
      run("prefs set coins 1050\n"
          "prefs settext GetReward \"true\"\n"
          "show pref coins\n"
          "show preftext GetReward\n"
          "show pref never\n"
          "show preftext never\n");
  EXPECT_EQ(r.failed, 0) << out;
  // A key that was never stored is no error: the integer form prints 0 and the text form an empty
  // pair of quotes.
  for (const char* line : {"pref coins = 1050\n", "preftext GetReward = \"true\"\n",
                           "pref never = 0\n", "preftext never = \"\"\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
}

TEST_F(ScenarioTest, ActiveChecksThroughHeldObjects) {
  // The last line uses `object`, which is not one of the fields Counter reflects, yet it can be
  // followed like `panel` or an array element.
  auto r =
      run("expect active Counter.panel\n"
          "expect active Counter.items[0]\n"
          "expect inactive Counter.items[1]\n"
          "expect active Counter.object\n");
  EXPECT_EQ(r.failed, 0) << out;
}

TEST_F(ScenarioTest, LoadRunsUntilTheNewSceneHasRunAFrame) {
  // The bump leaves 1 in the first scene, so reading 0 from twoRoot shows that a fresh scene is in
  // place by the time `load` returns. The second load picks the scene by build index.
  auto r =
      run("call Counter.bump\n"
          "load two\n"
          "expect scene two\n"
          "expect field twoRoot:Counter.count == 0\n"
          "load #0\n"
          "expect scene one\n");
  EXPECT_EQ(r.failed, 0) << out;
  auto c = findFirst<Counter>();
  ASSERT_TRUE(c);
  // No frame is run between the end of the script and this check, so the start must have happened
  // while `load` was still waiting.
  EXPECT_TRUE(c->started());
}

TEST_F(ScenarioTest, PrefsCommands) {
  // After `prefs clear` both kinds of entry read as if never stored: 0 for the integer and an
  // empty text for the other. Five of the eight lines are expectations, hence the five passes.
  auto r =
      run("prefs set coins 400\n"
          "prefs settext GetReward \"true\"\n"
          "expect pref coins == 400\n"
          "expect pref coins >= 399\n"
          "expect preftext GetReward == \"true\"\n"
          "prefs clear\n"
          "expect pref coins == 0\n"
          "expect preftext GetReward == \"\"\n");
  EXPECT_EQ(r.failed, 0) << out;
  EXPECT_EQ(r.passed, 5);
}

TEST_F(ScenarioTest, InputCommandsReachTheGame) {
  // The press is seen by the frame that follows it, so `frames 1` has to come before the check.
  // The axis value of 1 is above the 0.5 that onFrame asks for, and since flag latches it is
  // enough that one frame of the wait sees it.
  auto r =
      run("press space\n"
          "frames 1\n"
          "expect field Counter.count == 1\n"
          "axis Vertical 1\n"
          "wait 0.5\n"
          "expect field Counter.flag == true\n");
  EXPECT_EQ(r.failed, 0) << out;
}

TEST_F(ScenarioTest, NamedButtonIsHeldUntilReleased) {
  // Three frames run with the button held and two after its release. A release that failed to
  // arrive would give 5.
  auto r =
      run("button Jump down\n"
          "frames 3\n"
          "button Jump up\n"
          "frames 2\n"
          "expect field Counter.jumpFrames == 3\n");
  EXPECT_EQ(r.failed, 0) << out;
  EXPECT_EQ(r.passed, 1) << out;
}

TEST_F(ScenarioTest, WaitAndDtCountFrames) {
  uint64_t before = time::frameCount();
  auto r = run("dt 0.02\nwait 1\n");
  EXPECT_EQ(r.failed, 0) << out;
  // 1 s at 0.02 s a frame is 50 frames. The check is exact, so a rounding slip that adds or drops
  // one frame is caught.
  EXPECT_EQ(time::frameCount() - before, 50u);
}

TEST_F(ScenarioTest, PlaceMovesTheHeldObject) {
  Object spot = Object::find("Spot");
  // `Spot:Counter` names a component, and "Spot" is built without one, so it is added here and
  // given a frame before the script uses it.
  spot.add<Counter>();
  engine::frame(1.0f / 60);
  auto r = run("place Counter.panel at Spot:Counter 0 1 0\n");
  EXPECT_EQ(r.failed, 0) << out;
  Vec3 p = Object::find("oneRoot/Panel").transform().position();
  // The offset is added to the position of the named target: Spot is at (1, 2, 3), and with 0 1 0
  // added the y becomes 3 and the z stays 3.
  EXPECT_FLOAT_EQ(p.y, 3.0f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
}

TEST_F(ScenarioTest, LogExpectationsSinceTheMark) {
  logLine("before mark");
  auto r =
      run("call Counter.say\n"
          "expect log \"said \\\"hello\\\" to 0\"\n"
          "expect log \"said\"\n"
          "expect logcontains \"before mark\"\n"
          "log mark\n"
          "expect nolog \"hello\"\n"
          "expect logcontains \"hello\"\n");
  // A line must equal the text for `expect log`; the mark hides earlier lines.
  EXPECT_EQ(r.failed, 3) << out;
  EXPECT_EQ(r.passed, 2) << out;
  EXPECT_NE(out.find("t.scn:3: expected log \"said\""), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:4: expected logcontains \"before mark\""), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:7: expected logcontains \"hello\""), std::string::npos) << out;
}

TEST_F(ScenarioTest, ServicesAreUsedForClickTextAndVolume) {
  int clicks = 0;
  // The hook answers with an empty string when the click worked and with the reason when it did
  // not; the runner puts that reason after "cannot click".
  services.click = [&](Object o, std::shared_ptr<Component>) {
    if (o.name() == "Panel") return std::string("it is covered");
    ++clicks;
    return std::string();
  };
  services.text = [](Object o, std::shared_ptr<Component>) -> std::optional<std::string> {
    return "label of " + o.name();
  };
  services.listenerVolume = [] { return 0.0f; };
  auto r =
      run("click Counter.items[0]\n"
          "click Counter.panel\n"
          "expect text Counter.panel == \"label of Panel\"\n"
          "expect volume == 0\n");
  // Only the click on ItemA is counted, since the hook returns early for "Panel".
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_NE(out.find("cannot click Counter.panel: it is covered"), std::string::npos) << out;
}

TEST_F(ScenarioTest, InteractableAndScreenshotGoThroughTheServices) {
  std::vector<std::string> shots;
  services.interactable = [](Object o, std::shared_ptr<Component>) -> std::optional<bool> {
    if (o.name() == "Panel") return std::nullopt;
    return o.name() == "ItemA";
  };
  // In a folder of its own: a script's screenshot makes its file new.
  const std::filesystem::path back = std::filesystem::current_path();
  std::string scratch = (std::filesystem::temp_directory_path() / "seabed-shot-XXXXXX").string();
  ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
  std::filesystem::current_path(scratch);
  services.screenshot = [&](const std::filesystem::path& p) {
    shots.push_back(p.extension().string());
    std::ofstream(p) << "PNG";
    return true;
  };
  auto r =
      run("expect interactable Counter.items[0]\n"
          "expect notinteractable Counter.items[1]\n"
          "expect interactable Counter.items[1]\n"
          "expect notinteractable Counter.panel\n"
          "screenshot out/a.png\n"
          "screenshot out/a.bmp\n");
  EXPECT_EQ(r.passed, 2) << out;
  EXPECT_EQ(r.failed, 3) << out;
  EXPECT_NE(out.find("t.scn:3: expected Counter.items[1] interactable, got notinteractable"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("t.scn:4: Counter.panel holds no button"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:6: screenshot to \"out/a.bmp\": a screenshot is a file whose name "
                     "ends in .png"),
            std::string::npos)
      << out;
  EXPECT_EQ(shots, (std::vector<std::string>{".png"}));  // the .bmp never reached the renderer
  EXPECT_TRUE(std::filesystem::is_regular_file("out/a.png"));
  std::filesystem::current_path(back);
  std::filesystem::remove_all(scratch);
}

TEST_F(ScenarioTest, StateHashPrintsAndCompares) {
  auto r = run("state hash\nexpect statehash == \"00ff\"\n");  // no service: both fail
  EXPECT_EQ(r.failed, 2) << out;
  EXPECT_NE(out.find("t.scn:1: no state hash in this run"), std::string::npos) << out;
  int frames = 0;
  services.stateHash = [&] { return frames == 0 ? std::string("00ff") : std::string("0a0b"); };
  r =
      run("state hash\n"
          "expect statehash == \"00ff\"\n"
          "expect statehash == \"0a0b\"\n"
          "expect statehash 00ff\n");
  EXPECT_EQ(r.passed, 1) << out;
  EXPECT_EQ(r.failed, 2) << out;
  EXPECT_NE(out.find("state hash: 00ff\n"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:3: expected statehash \"0a0b\", got \"00ff\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("t.scn:4: usage: expect statehash == \"HEX\""), std::string::npos) << out;
}

TEST_F(ScenarioTest, ScreenshotRefusedWithOneLine) {
  int shots = 0;
  // Would report success if called, so the failure below can come only from the refusal text,
  // which is checked before the hook.
  services.screenshot = [&](const std::filesystem::path&) { return ++shots, true; };
  services.screenshotRefused = "screenshot refused: nothing is drawn";
  auto r = run("screenshot out/a.png\nexpect field Counter.count == 0\n");
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_EQ(r.passed, 1) << out;
  EXPECT_EQ(shots, 0);
  // The whole output is compared, so the refusal may print its one line and nothing besides the
  // closing count.
  EXPECT_EQ(out, "t.scn:1: screenshot refused: nothing is drawn\n1 passed, 1 failed\n");
}

TEST_F(ScenarioTest, QuittingEndsTheRun) {
  // The second line would fail if it ran, because count is 0. With both totals at 0, the run must
  // have stopped after the `call`.
  auto r = run("call Counter.quitGame\nexpect field Counter.count == 99\n");
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.passed, 0);
}

TEST_F(ScenarioTest, QuittingWhileALoadIsAwaitedEndsTheRunAtOnce) {
  // A scene that never finishes loading in the runner's eyes: its build asks for
  // another load of itself, and the game quits on its first frame.
  scenes::registerScene("bye", [] {
    Object::create("Bye").add<Counter>();
    scenes::load("bye");
    engine::quit();
  });
  scenes::setBuildList({"one", "two", "bye"});
  // Taken before the run so that the frames spent on the load can be counted: a runner that waited
  // on without noticing the quit would go past the limit of 2 checked at the end.
  uint64_t before = time::frameCount();
  auto r = run("load bye\nexpect scene one\n");
  EXPECT_EQ(r.failed, 0) << out;
  // Any outcome of `expect scene one` would show up in one of the two totals, so zeros in both
  // mean that the line never ran.
  EXPECT_EQ(r.passed, 0) << out;
  EXPECT_LE(time::frameCount() - before, 2u);
}

TEST_F(ScenarioTest, MissingFileOrADirectoryFails) {
  // The directory is a case of its own because on Linux a directory can be opened for reading
  // while the reads themselves fail, so checking only that the open worked would miss it.
  for (const char* path : {"/nonexistent/x.scn", "/tmp"}) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    // Goes to runFile directly, as run() handles only text, and therefore repeats the flush and
    // capture from there.
    auto r = scenario::runFile(path, services);
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.failed, 1) << path;
    EXPECT_NE(out.find("cannot read the scenario file"), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace sb
