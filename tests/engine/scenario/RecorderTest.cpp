// Recording a run as a scenario and replaying it: every device event reads back as
// itself, and a recorded run with a click, a scene change and steering replays to
// the state it ended in.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/DeviceLines.h"
#include "engine/scenario/Scenario.h"

namespace sb {
namespace {

using input::FeedEvent;
using K = FeedEvent::Kind;

// Floats are compared exactly, without a tolerance, so the written text must carry enough digits
// for values such as -0.123456789f and 1e-7f to come back bit for bit.
bool same(const FeedEvent& a, const FeedEvent& b) {
  return a.kind == b.kind && a.name == b.name && a.index == b.index && a.down == b.down &&
         a.value.x == b.value.x && a.value.y == b.value.y && a.value.z == b.value.z &&
         a.phase == b.phase;
}

class DeviceLineRoundTrip : public ::testing::TestWithParam<FeedEvent> {};

// Turns the event into its scenario line, runs that line and collects through the feed listener
// what reaches the input system. One line must feed one event, equal to the first.
TEST_P(DeviceLineRoundTrip, ReadsBackAsTheSameEvent) {
  engine::reset();
  input::resetAll();
  const FeedEvent& e = GetParam();
  std::vector<FeedEvent> fed;
  input::setFeedListener([&](const FeedEvent& f) { fed.push_back(f); });
  std::string line = scenario::detail::lineFor(e);
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  auto r = scenario::runText(line + "\n", "t.scn", {});
  std::string out = ::testing::internal::GetCapturedStdout();
  // The listener refers to the local vector, so it is removed before any assert can leave the test
  // and destroy that vector.
  input::setFeedListener({});
  EXPECT_EQ(r.failed, 0) << line << "\n" << out;
  ASSERT_EQ(fed.size(), 1u) << line;
  EXPECT_TRUE(same(fed[0], e)) << line << " read back as " << scenario::detail::lineFor(fed[0]);
}

// Covers each kind with values that are easy to lose in text: a key name with a space, long
// fractions, negative numbers, and both down and up.
INSTANTIATE_TEST_SUITE_P(
    Events, DeviceLineRoundTrip,
    ::testing::Values(
        FeedEvent{K::Key, "left shift", 0, true, {}, {}}, FeedEvent{K::Key, "a", 0, false, {}, {}},
        FeedEvent{K::Button, "Jump", 0, true, {}, {}},
        FeedEvent{K::Axis, "Horizontal", 0, false, {-0.123456789f, 0, 0}, {}},
        FeedEvent{K::MouseButton, "", 2, true, {}, {}},
        FeedEvent{K::MousePosition, "", 0, false, {1e-7f, 719.333f, 0}, {}},
        FeedEvent{K::MouseWheel, "", 0, false, {-3, 0, 0}, {}},
        FeedEvent{K::Touch, "", 4, false, {10.5f, 20.25f, 0}, input::TouchPhase::Stationary},
        FeedEvent{K::Acceleration, "", 0, false, {0.1f, -0.2f, -0.97f}, {}},
        FeedEvent{K::ControllerAxis, "", 1, false, {0.7f, 0, 0}, {}},
        FeedEvent{K::ControllerButton, "", 3, false, {}, {}}));

TEST(DeviceLines, MalformedLinesFailWithTheirReason) {
  engine::reset();
  setLogToStderr(false);
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  auto r = scenario::runText(
      "feed mouse 3 down\nfeed pointer 1\nfeed touch 1 hover 2 3\nfeed stick 9 0.5\n"
      "feed pad 0 sideways\nstart nowhere\nfeed joystick 1\nfeed pointer 1e39 3\n"
      "feed touch 0 moved 5 -70000\n",
      "t.scn", {});
  std::string out = ::testing::internal::GetCapturedStdout();
  setLogToStderr(true);
  EXPECT_EQ(r.failed, 9) << out;
  for (const char* want :
       {"t.scn:1: mouse buttons are 0, 1 and 2", "t.scn:2: usage: feed pointer X Y",
        "t.scn:3: unknown touch phase \"hover\"", "t.scn:4: controller axes are 0 to 5",
        "t.scn:5: expected down or up, got \"sideways\"", "t.scn:6: cannot start \"nowhere\"",
        "t.scn:7: unknown device \"joystick\"",
        "t.scn:8: a position needs pixels from -65536 to 65536, got \"1e39\"",
        "t.scn:9: a position needs pixels from -65536 to 65536, got \"-70000\""})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
}

// A small game: "menu" goes to "road" on a left click in its right half; on the
// road a cart steers with the "Horizontal" axis and counts "Jump" presses.
class Cart : public Component {
  SB_COMPONENT(Cart)
 public:
  // speed is not a registered field and not part of the state hash, but x is summed from it, so a
  // difference in speed shows up in x.
  float x = 0, speed = 0;
  int jumps = 0;
  void onFrame() override {
    // Menu frames return early, so the cart neither moves nor draws a random number there.
    if (scenes::activeName() == "menu") {
      if (input::mouseButtonDown(0) && input::mousePosition().x > 320) scenes::load("road");
      return;
    }
    // A random number is drawn in each road frame, even with the axis at rest. The result thus
    // depends on the seed, the number of frames and their lengths, all of which a replay has to
    // reproduce.
    speed += input::axis("Horizontal") * time::deltaTime() * (1 + random::value());
    x += speed * time::deltaTime();
    if (input::buttonDown("Jump")) {
      ++jumps;
      // Coins live in the prefs rather than in the cart, so a replay must also start from the
      // recorded prefs to end with the same amount.
      prefs::setInt("coins", prefs::getInt("coins") + 7);
    }
  }
};
SB_REFLECT(Cart) {
  r.field("x", &Cart::x).field("jumps", &Cart::jumps);
}

class RecordReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from writing to one file.
    file = std::filesystem::temp_directory_path() /
           ("seabed-record-" + std::to_string(::getpid()) + ".scn");
    fresh(1);
  }
  void TearDown() override {
    std::filesystem::remove(file);
    setLogToStderr(true);
  }
  // Brings engine, input, prefs, random numbers and scenes to a known start, both before recording
  // and before replaying. The engine reset comes first, and everything after it sets up the engine
  // anew.
  static void fresh(uint64_t seed) {
    engine::reset();
    input::resetAll();
    setLogToStderr(false);
    engine::addSubsystem(input::makeInputSubsystem());
    prefs::openInMemory();
    prefs::deleteAll();
    random::seed(seed);
    scenes::registerScene("menu", [] { Object::create("Cart").add<Cart>(); });
    scenes::registerScene("road", [] { Object::create("Cart").add<Cart>(); });
    scenes::setBuildList({"menu", "road"});
  }
  // The state that a replay must reach, as one line of text. Without a cart x and jumps read -1.
  // The stream prints floats with six significant digits, so smaller differences in x do not
  // count.
  static std::string hash() {
    auto c = findFirst<Cart>();
    std::ostringstream s;
    s << scenes::activeName() << " " << time::frameCount() << " " << prefs::getInt("coins") << " "
      << (c ? c->x : -1.0f) << " " << (c ? c->jumps : -1);
    return s.str();
  }
  // The "player": a click, a scene change, steering both ways and a jump.
  void play(scenario::Recorder& rec) {
    struct Step {
      int frame;
      std::function<void()> feed;
    };
    // The click at x = 400 lies right of the cart's limit of 320 and so leads to the road. The two
    // entries for frame 20 run in the order listed, so right is released before left goes down.
    std::vector<Step> steps = {
        {2, [] { input::feedMousePosition({400, 100}); }},
        {3, [] { input::feedMouseButton(0, true); }},
        {4, [] { input::feedMouseButton(0, false); }},
        {8, [] { input::feedKey("right", true); }},
        {20, [] { input::feedKey("right", false); }},
        {20, [] { input::feedKey("left", true); }},
        {26, [] { input::feedButton("Jump", true); }},
        {27, [] { input::feedButton("Jump", false); }},
        {30, [] { input::feedKey("left", false); }},
    };
    for (int f = 0; f < 40; ++f) {
      // Uneven frame lengths show that each one is recorded: the first ten last 1/60 s, later ones
      // 1/30 s plus 0, 1 or 2 ms. Frame 10, for example, adds 1 ms because 10 % 3 is 1.
      float dt = f < 10 ? 1.0f / 60 : 1.0f / 30 + 0.001f * static_cast<float>(f % 3);
      // The order matters: the recorder is told the frame's length first, then the events are fed,
      // then the engine runs the frame, and only then is the recorder told that it is over.
      rec.beforeFrame(dt);
      for (auto& s : steps)
        if (s.frame == f) s.feed();
      engine::frame(dt);
      rec.afterFrame();
    }
  }
  scenario::Result replay(const std::string& text) {
    fresh(99);  // another seed and progress: the recording brings its own
    prefs::setInt("coins", 1234);
    // Starts in the wrong scene on purpose, so the recording's start line has to bring the menu
    // back.
    scenes::loadNow("road");
    scenario::Services svc;
    svc.stateHash = hash;
    // Only notes the requested size, which the test compares with the recorded one.
    svc.resizeScreen = [this](int w, int h) { screen = {w, h}; };
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    auto r = scenario::runText(text, "rec.scn", svc);
    out = ::testing::internal::GetCapturedStdout();
    return r;
  }
  // Reads the whole file. The tests call it after closing the recorder, when the text is complete.
  std::string recorded() {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path file;
  std::string out;
  std::pair<int, int> screen;
};

TEST_F(RecordReplay, ReplaysToTheSameState) {
  // Set before the recorder opens, so these values must show up in the recording as prefs lines.
  // The quotes in the name test the escaping.
  prefs::setInt("unlocked_levels", 2);
  prefs::setString("name", "Sam \"the\" driver");
  input::setScreenSize({800, 600});
  scenario::Recorder rec;
  // The seed is the one SetUp gave to fresh(), so the recording states what the random numbers
  // really started from.
  ASSERT_TRUE(rec.open(file, 1, hash));
  scenes::loadNow("menu");
  rec.started("menu");
  play(rec);
  // Taken before closing, since the recording must end with an expect line that holds this very
  // text.
  std::string end = hash();
  rec.close();
  EXPECT_EQ(findFirst<Cart>()->jumps, 1);
  std::string text = recorded();
  for (const char* want :
       {"seed 1\n", "prefs clear\n", "prefs set unlocked_levels 2\n",
        "prefs settext name \"Sam \\\"the\\\" driver\"\n", "start menu\n", "pointer 400 100\n",
        "mouse 0 down\n", "expect scene road\n", "key \"right\" down\n", "button \"Jump\" down\n"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_NE(text.find("expect statehash == \"" + end + "\"\n"), std::string::npos) << text;

  auto r = replay(text);
  EXPECT_EQ(r.failed, 0) << out << text;
  EXPECT_EQ(r.passed, 2) << out;  // the scene change and the closing hash
  EXPECT_EQ(hash(), end);
  EXPECT_EQ(screen, std::make_pair(800, 600));  // the recorded run's screen
}

// Keys and texts that hold what could end a line or start a command: the
// recording keeps each on its own line, runs no command from them, and its replay
// restores every one of them exactly.
TEST_F(RecordReplay, StoredKeysAndTextsCannotAddLinesToTheRecording) {
  const std::string hostile[] = {
      "plain",
      "with space",
      "quote\"d",
      "hash#tag",
      "#1",
      "back\\slash",
      "nl\nscreenshot x.png",
      "cr\rscreenshot x.png",
      "vt\vscreenshot",
      "ff\fx",
      std::string("nul\0x", 5),
      "tab\tx",
      "bell\x07",
      "del\x7f",
      "\"\n\"",
      "caf\xc3\xa9",
      "",
  };
  int n = 0;
  for (const std::string& key : hostile) {
    prefs::setInt(key, ++n);
    prefs::setString("text " + std::to_string(n), key);
  }
  const auto before = prefs::entries();
  scenario::Recorder rec;
  ASSERT_TRUE(rec.open(file, 1, hash));
  scenes::loadNow("menu");
  rec.started("menu");
  rec.close();
  const std::string text = recorded();
  std::istringstream lines(text);
  int prefsLines = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("screenshot", 0), 0u) << line;
    if (line.rfind("prefs set", 0) == 0) ++prefsLines;
  }
  EXPECT_EQ(prefsLines, 2 * n) << text;

  auto r = replay(text);
  EXPECT_EQ(r.failed, 0) << out << text;
  const auto after = prefs::entries();
  ASSERT_EQ(after.size(), before.size()) << text;
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].key, before[i].key);
    EXPECT_EQ(after[i].isText, before[i].isText) << before[i].key;
    EXPECT_EQ(after[i].value, before[i].value) << before[i].key;
    EXPECT_EQ(after[i].text, before[i].text) << before[i].key;
  }
}

TEST_F(RecordReplay, AReplayThatGoesAnotherWayFails) {
  scenario::Recorder rec;
  ASSERT_TRUE(rec.open(file, 1, hash));
  scenes::loadNow("menu");
  rec.started("menu");
  play(rec);
  rec.close();
  std::string text = recorded();
  auto at = text.find("key \"left\" down");
  ASSERT_NE(at, std::string::npos);
  // Both texts are 15 characters long, so nothing else in the file moves. The press of left
  // becomes a release, the cart never steers back and x ends elsewhere.
  text.replace(at, 15, "key \"left\" up  ");
  auto r = replay(text);
  // The click is untouched, so the scene check still passes and the closing state hash is the one
  // line that fails.
  EXPECT_EQ(r.failed, 1) << out;
  EXPECT_NE(out.find("expected statehash"), std::string::npos) << out;
}

TEST(Recorder, UnwritableFileIsOneLogLine) {
  engine::reset();
  LogCapture log;
  scenario::Recorder rec;
  EXPECT_FALSE(rec.open("/nonexistent-dir/x/run.scn", 1, {}));
  // A failed open must leave the recorder idle rather than half started.
  EXPECT_FALSE(rec.recording());
  EXPECT_TRUE(log.contains("record: cannot write /nonexistent-dir/x/run.scn"));
}

}  // namespace
}  // namespace sb
