// The scenario lines `touch down|move|up` (one scripted finger) and `expect
// distance` (between two held objects' world positions).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/Scenario.h"

namespace sb {
namespace {

// What the first finger did this frame.
class Finger : public Component {
  SB_COMPONENT(Finger)
 public:
  int count = 0;
  // Keeps the last phase seen, as a frame without touches leaves it alone. "none" means that no
  // finger has been seen yet.
  std::string phase = "none";
  float mouseX = 0;
  Object mark;
  void onFrame() override {
    // Count and mouse movement are refreshed before the early return, so both are current in
    // frames without a finger too.
    count = input::touchCount();
    mouseX = input::axis("Mouse X");
    if (count == 0) return;
    // Indexed by the value of the touch phase, so the order here must match the order of the
    // enumerators.
    const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    phase = names[static_cast<int>(input::touch(0).phase)];
  }
};

SB_REFLECT(Finger) {
  r.field("count", &Finger::count)
      .field("phase", &Finger::phase)
      .field("mouseX", &Finger::mouseX)
      .field("mark", &Finger::mark);
}

class ScenarioPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    input::setScreenSize({1280, 720});
    engine::addSubsystem(input::makeInputSubsystem());
    setLogToStderr(false);
    scenes::registerScene("one", [] {
      Finger& f = Object::create("Probe").add<Finger>();
      f.mark = Object::create("Mark");
      f.mark.transform().setPosition({3, 4, 0});
    });
    scenes::setBuildList({"one"});
    scenes::loadNow("one");
    engine::frame(1.0f / 60);
  }
  void TearDown() override {
    engine::reset();
    setLogToStderr(true);
  }
  scenario::Result run(const std::string& text) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    scenario::Result r = scenario::runText(text, "t.scn", services);
    out = ::testing::internal::GetCapturedStdout();
    return r;
  }
  scenario::Services services;
  std::string out;
};

TEST_F(ScenarioPointer, AFingerGoesDownMovesRestsAndLifts) {
  // A touch line takes effect in the next frame, hence the frames 1 before each check. After the
  // move, a frame without a new line turns the finger stationary and brings the mouse axis back to
  // 0.
  auto r =
      run("touch down 100 50\n"
          "frames 1\n"
          "expect field Finger.phase == began\n"
          "touch move 164 50\n"
          "frames 1\n"
          "expect field Finger.phase == moved\n"
          "expect field Finger.mouseX == 0.5\n"  // 64 of 1280 px, times 10
          "frames 1\n"
          "expect field Finger.phase == stationary\n"
          "expect field Finger.mouseX == 0\n"
          "touch up\n"
          "frames 1\n"
          "expect field Finger.phase == ended\n"
          "frames 1\n"
          "expect field Finger.count == 0\n");
  EXPECT_EQ(r.failed, 0) << out;
  EXPECT_EQ(r.passed, 7) << out;
}

TEST_F(ScenarioPointer, FingerLinesOutOfOrderFailWithAReason) {
  // Eight lines, of which only the third and the last succeed. The rejected second down leaves the
  // finger as it was, so the final up still finds one to lift.
  auto r =
      run("touch up\n"
          "touch move 1 1\n"
          "touch down 5 5\n"
          "touch down 6 6\n"
          "touch down 1\n"
          "touch drag 1 1\n"
          "touch down x 1\n"
          "touch up\n");
  EXPECT_EQ(r.failed, 6) << out;
  EXPECT_NE(out.find("t.scn:1: touch up: no finger is down"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:2: touch move: no finger is down"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:4: touch down: the finger is already down"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:5: usage: touch down X Y"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:6: usage:"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:7: not a number"), std::string::npos) << out;
}

TEST_F(ScenarioPointer, DistanceBetweenHeldObjects) {
  auto r =
      run("expect distance Finger.mark Finger.object == 5\n"
          "expect distance Finger.object Finger.mark < 4\n"
          "expect distance Finger.object Finger.mark <= 4.9 ~0.2\n"
          "expect distance Finger.phase Finger.mark == 5\n"
          "expect distance Finger.mark Nobody.object == 5\n"
          "expect distance Finger.mark Finger.object >= x\n");
  EXPECT_EQ(r.passed, 2) << out;
  EXPECT_EQ(r.failed, 4) << out;
  // The message repeats the line's operands and adds the measured value, so a failing script shows
  // how far off it was.
  EXPECT_NE(out.find("t.scn:2: expected distance Finger.object Finger.mark < 4, got 5"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("t.scn:4: Finger.phase holds no object"), std::string::npos) << out;
  EXPECT_NE(out.find("t.scn:5: no active Nobody"), std::string::npos) << out;
}

}  // namespace
}  // namespace sb
