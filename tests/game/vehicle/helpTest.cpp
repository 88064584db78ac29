// The help box: its exact text in the top left corner, and H looked at in the
// physics step, so frames with no step or two steps miss or double a press.
#include "game/vehicle/help.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"

namespace seabed {
namespace {

// Draws a box every frame, so the GUI list is renewed even while the help is hidden.
class GuiMarker : public sb::Component {
  SB_COMPONENT(GuiMarker)
 public:
  void onGui() override { sb::render::guiBox({400, 0, 10, 10}, "marker"); }
};

SB_REFLECT(GuiMarker) {}

constexpr const char* kBoxText =
    "Press 'C' to switch cameras \nPress 'H' to hide help\nfor driving switch button "
    "'controlled' \n on the car script ";

class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::engine::setHeadless(true);
    sb::setLogToStderr(false);
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::Object o = sb::Object::create("Help");
    box = sb::Ref<help>(o.add<help>());
    o.add<GuiMarker>();
    frame(0.02f);
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }

  static void frame(float dt) { sb::engine::frame(dt); }
  bool hidden() const { return box->classInfo().field("hide")->text(*box) == "true"; }
  // A frame of dt with H going down in it, then a plain one-step frame with it up.
  void pressH(float dt) {
    sb::input::feedKey("h", true);
    frame(dt);
    sb::input::feedKey("h", false);
    frame(0.02f);
  }

  sb::Ref<help> box;
};

TEST_F(Help, ShowsTheKeysTextUntilHidden) {
  EXPECT_FALSE(hidden());
  EXPECT_EQ(sb::render::overlayTextCount(kBoxText), 1);
  pressH(0.02f);
  EXPECT_TRUE(hidden());
  frame(0.02f);
  EXPECT_EQ(sb::render::overlayTextCount("marker"), 1);
  EXPECT_EQ(sb::render::overlayTextCount("Press 'C'"), 0);
  pressH(0.02f);
  EXPECT_FALSE(hidden());
  EXPECT_EQ(sb::render::overlayTextCount(kBoxText), 1);
}

struct StepCase {
  const char* name;
  float dt;  // length of the frame in which H goes down (steps of 0.02 s)
  bool hiddenAfter;
};

class HelpSteps : public Help, public ::testing::WithParamInterface<StepCase> {};

TEST_P(HelpSteps, PressCountsOncePerPhysicsStepOfItsFrame) {
  pressH(GetParam().dt);
  EXPECT_EQ(hidden(), GetParam().hiddenAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HelpSteps,
    ::testing::Values(StepCase{"no_step", 0.005f, false}, StepCase{"one_step", 0.02f, true},
                      StepCase{"two_steps", 0.04f, false}, StepCase{"three_steps", 0.06f, true}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace seabed
