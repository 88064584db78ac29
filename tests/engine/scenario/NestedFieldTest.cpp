// Records inside components, reached by the scenario language as FIELD.FIELD and
// FIELD[N].FIELD, and the pointer and mouse lines.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/Scenario.h"

namespace sb {
namespace {

// The defaults are part of the tests: index 1 and ratios 3 and 2 are what the first expect line
// and the show line look for.
struct Gear {
  SB_RECORD(Gear)
  int index = 1;
  std::vector<float> ratios{3, 2};
};
// The names given here are the ones a path uses after the dot, so renaming one breaks the scenario
// texts below.
SB_REFLECT_RECORD(Gear) {
  r.field("index", &Gear::index).field("ratios", &Gear::ratios);
}

// Holds a record and an object reference, so paths can go through an array into a nested record,
// and copying a Rig has a reference inside a record to remap.
struct Wheel {
  SB_RECORD(Wheel)
  bool driven = false;
  Object model;
  Gear hub;
};
SB_REFLECT_RECORD(Wheel) {
  r.field("driven", &Wheel::driven).field("model", &Wheel::model).field("hub", &Wheel::hub);
}

class Rig : public Component {
  SB_COMPONENT(Rig)
 public:
  Gear box;
  // Two elements make [1] the last valid index and [2] the first one outside, as the error cases
  // expect.
  std::vector<Wheel> wheels{Wheel{}, Wheel{}};
};
SB_REFLECT(Rig) {
  r.field("box", &Rig::box).field("wheels", &Rig::wheels);
}

class NestedFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    engine::addSubsystem(input::makeInputSubsystem());
    setLogToStderr(false);
    scenes::registerScene("rig", [] {
      Object o = Object::create("Rig");
      auto& rig = o.add<Rig>();
      rig.wheels[1].model = Object::create("Tyre", o);
    });
    scenes::loadNow("rig");
    engine::frame(1.0f / 60);
  }
  void TearDown() override { setLogToStderr(true); }
  scenario::Result run(const std::string& text) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    scenario::Result r = scenario::runText(text, "t.scn", services);
    out = ::testing::internal::GetCapturedStdout();
    return r;
  }
  Rig& rig() { return *Object::find("Rig").get<Rig>(); }
  scenario::Services services;
  std::string out;
};

TEST_F(NestedFieldTest, RecordFieldsReadAndWriteThroughPaths) {
  auto r =
      run("expect field Rig.box.index == 1\n"
          "set Rig.box.index 4\n"
          "set Rig.wheels[1].driven true\n"
          "set Rig.wheels[0].hub.ratios[1] 7.5\n"
          "expect field Rig.wheels[1].driven == true\n"
          "expect field Rig.wheels[1].model == Tyre\n"
          "expect active Rig.wheels[1].model\n"
          "expect field Rig.wheels[0].hub.ratios[1] == 7.5\n");
  EXPECT_EQ(r.failed, 0) << out;
  EXPECT_EQ(rig().box.index, 4);
  EXPECT_TRUE(rig().wheels[1].driven);
  // The write went to wheels[1] only; its neighbour keeps the default.
  EXPECT_FALSE(rig().wheels[0].driven);
  EXPECT_FLOAT_EQ(rig().wheels[0].hub.ratios[1], 7.5f);
}

TEST_F(NestedFieldTest, RecordsShowTheirFields) {
  run("show Rig.box\n");
  EXPECT_NE(out.find("Rig.box = {index: 1, ratios: [3, 2]}"), std::string::npos) << out;
}

// One scenario line that must fail, and a part of the message that has to say why.
struct BadPath {
  const char* line;
  const char* says;
};
class NestedFieldErrors : public NestedFieldTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(NestedFieldErrors, FailTheLineSayingWhy) {
  auto r = run(GetParam().line);
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(out.find(GetParam().says), std::string::npos) << out;
}

// In order: a missing index, an index past the end, an unknown field, a step into a plain value,
// setting a whole record and an empty path segment.
INSTANTIATE_TEST_SUITE_P(
    Paths, NestedFieldErrors,
    ::testing::Values(BadPath{"show Rig.wheels.driven\n", "wheels is an array: name an element"},
                      BadPath{"show Rig.wheels[2].driven\n", "wheels[2] is outside the array of 2"},
                      BadPath{"show Rig.box.gear\n", "box (Gear) has no field \"gear\""},
                      BadPath{"show Rig.box.index.more\n", "index holds no record or component"},
                      BadPath{"set Rig.box 3\n", "cannot set Rig.box"},
                      BadPath{"show Rig.box..index\n", "bad field"}));

TEST_F(NestedFieldTest, CopiesRemapObjectsInsideRecords) {
  Object copy = Object::instantiate(Object::find("Rig"));
  auto& c = *copy.get<Rig>();
  ASSERT_TRUE(c.wheels[1].model.alive());
  EXPECT_NE(c.wheels[1].model, rig().wheels[1].model);
  // Together with the check above, this shows that the copied record points at the copy's own tyre
  // and not at the one in the original rig.
  EXPECT_EQ(c.wheels[1].model.parent(), copy);
}

TEST_F(NestedFieldTest, PointerCountsFromTheImagesBottomLeftAndMouseButtonsHold) {
  // The size has to be set before the run, as pointer lines are checked against it.
  input::setScreenSize({640, 360});
  auto r = run("pointer 10 20\nmouse right down\nmouse middle down\nmouse middle up\n");
  EXPECT_EQ(r.failed, 0) << out;
  engine::frame(1.0f / 60);
  // Whole pixel coordinates arrive as the middle of the pixel, so 10 20 becomes 10.5, 20.5.
  EXPECT_EQ(input::mousePosition(), (Vec2{10.5f, 20.5f}));
  EXPECT_TRUE(input::mouseButton(1));
  EXPECT_FALSE(input::mouseButton(0));
  // The middle button goes down and up before a frame runs. This fails only if it counts as held
  // without also counting as pressed in this frame.
  EXPECT_TRUE(input::mouseButtonDown(2) || !input::mouseButton(2));
}

TEST_F(NestedFieldTest, BadPointerAndMouseLinesFail) {
  input::setScreenSize({640, 360});
  // All four lines fail: x = 640 is already one past the last column, -1 is below the range,
  // sideways is no button action and thumb is no button.
  auto r = run("pointer 640 10\npointer -1 3\nmouse left sideways\nmouse thumb down\n");
  EXPECT_EQ(r.failed, 4) << out;
  EXPECT_NE(out.find("outside the image of 640x360"), std::string::npos);
  EXPECT_NE(out.find("unknown mouse button \"thumb\""), std::string::npos);
}

}  // namespace
}  // namespace sb
