// What the gameplay scenes' controls look like, read back from the headless
// renderer: every in-game button and driving pad looks different while a pointer
// holds it than at rest, and the chosen steering mode is drawn lit, not greyed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/scenes/GameUi.h"

namespace seabed {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The mean colour of the middle half of a rectangle of the screen.
sb::Color meanOf(const sb::render::Image& img, const sb::render::Rect& r) {
  double s[3] = {0, 0, 0};
  int n = 0;
  for (int y = static_cast<int>(r.y + r.h * 0.25f); y < static_cast<int>(r.y + r.h * 0.75f); ++y)
    for (int x = static_cast<int>(r.x + r.w * 0.25f); x < static_cast<int>(r.x + r.w * 0.75f);
         ++x) {
      sb::Color c = img.pixel(x, y);
      s[0] += c.r;
      s[1] += c.g;
      s[2] += c.b;
      ++n;
    }
  if (n == 0) return {};
  return {static_cast<float>(s[0] / n), static_cast<float>(s[1] / n), static_cast<float>(s[2] / n),
          1};
}

float difference(sb::Color a, sb::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

struct Control {
  const char* name;
  // Makes the control; returns the object a pointer presses.
  std::function<sb::Object(sb::Object canvas)> make;
};

std::ostream& operator<<(std::ostream& os, const Control& c) {
  return os << c.name;
}

class InGameLook : public ::testing::TestWithParam<Control> {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::engine::setHeadless(true);
    sb::setLogToStderr(false);
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::render::addRenderSubsystems({.headless = true, .width = kWidth, .height = kHeight});
    if (!sb::render::available()) GTEST_SKIP() << "no headless GL ES 3.0 context on this machine";
    sb::engine::addSubsystem(sb::ui::makeUiSubsystem());
    // A mid-grey road under everything, as asphalt lies under the pads.
    sb::Object back = fe::makeCanvas("Back", -10);
    gameui::kit().image(back, "Road", fe::fill(), sb::Color::rgb8(60, 62, 68));
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }
  void frame() { sb::engine::frame(1.0f / 60); }
};

TEST_P(InGameLook, APressedControlDiffersFromItsRestState) {
  sb::Object canvas = fe::makeCanvas("Game", 0);
  sb::Object target = GetParam().make(canvas);
  frame();
  auto placed = sb::ui::placeOf(target);
  ASSERT_TRUE(placed);
  const sb::render::Rect r = placed->rect;
  const sb::Color rest = meanOf(sb::render::readImage(), r);

  sb::input::feedMousePosition({r.x + r.w / 2, r.y + r.h / 2});
  sb::input::feedMouseButton(0, true);
  frame();
  frame();
  const sb::Color held = meanOf(sb::render::readImage(), r);
  EXPECT_GT(difference(rest, held), 0.08f) << GetParam().name;

  sb::input::feedMouseButton(0, false);
  frame();
  frame();
  EXPECT_LT(difference(rest, meanOf(sb::render::readImage(), r)), 0.01f) << "let go";
}

sb::Object controlsPart(sb::Object, const char* path) {
  sb::Object root = sb::vehiclepkg::buildControlsCanvas("ControllerCanvas");
  return root.findChild(path);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, InGameLook,
    ::testing::Values(
        Control{"HudPause",
                [](sb::Object c) {
                  return gameui::hudButton(c, "Pause", "II", {sb::ui::Anchor::Center, {}, {60, 52}})
                      .object();
                }},
        Control{"PanelResume",
                [](sb::Object c) {
                  return gameui::cardButton(c, "Resume", "RESUME",
                                            {sb::ui::Anchor::Center, {}, {240, 60}},
                                            fe::Style::Play)
                      .object();
                }},
        Control{"PanelRestart",
                [](sb::Object c) {
                  return gameui::cardButton(c, "Restart", "RESTART",
                                            {sb::ui::Anchor::Center, {}, {140, 52}})
                      .object();
                }},
        Control{"Gas", [](sb::Object c) { return controlsPart(c, "Pedals/Gas"); }},
        Control{"Brake", [](sb::Object c) { return controlsPart(c, "Pedals/Brake"); }},
        Control{"SteerLeft", [](sb::Object c) { return controlsPart(c, "Buttons/Left"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The chosen one of a set of choices is the button a screen greys; it is drawn in
// gold with its text at full strength, unlike a disabled-looking grey button.
TEST_F(InGameLook, TheChosenChoiceIsDrawnLitNotGreyed) {
  sb::Object canvas = fe::makeCanvas("Game", 0);
  auto& chosen = gameui::kit().choiceButton(
      canvas, "Tilt", "TILT", {sb::ui::Anchor::Center, {-100, 0}, {140, 56}}, nullptr, "");
  auto& other = gameui::kit().choiceButton(
      canvas, "Wheel", "WHEEL", {sb::ui::Anchor::Center, {100, 0}, {140, 56}}, nullptr, "");
  chosen.interactable = false;
  frame();
  const sb::render::Image img = sb::render::readImage();
  const sb::Color lit = meanOf(img, sb::ui::placeOf(chosen.object())->rect);
  const sb::Color plain = meanOf(img, sb::ui::placeOf(other.object())->rect);
  EXPECT_GT(lit.r, 0.6f);  // gold: strong red and green,
  EXPECT_GT(lit.g, 0.5f);
  EXPECT_LT(lit.b, 0.45f);                  // little blue
  EXPECT_GT(difference(lit, plain), 0.3f);  // and plainly not the other buttons' face
  EXPECT_FLOAT_EQ(chosen.greyedTextAlpha, 1.0f);
}

}  // namespace
}  // namespace seabed
