// The object tree of the on-screen driving controls (see VehiclePackage.h).
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/vehiclepkg/PadLook.h"
#include "engine/vehiclepkg/SteeringWheel.h"
#include "engine/vehiclepkg/VehiclePackage.h"

namespace sb::vehiclepkg {
namespace {

// Layout of the controls in dp on the 800 x 480 reference screen.
constexpr float kMargin = 24;  // from the screen edges
constexpr float kGap = 16;     // between neighbours
constexpr Vec2 kGasSize{96, 150};
constexpr Vec2 kBrakeSize{96, 110};
constexpr Vec2 kButtonSize{110, 110};
constexpr Vec2 kWheelSize{200, 200};
constexpr Vec2 kTrackSize{260, 14};
constexpr Vec2 kMarkerSize{20, 32};

// A pedal or button: a tinted rounded face that stops the pointer (its alpha shows
// whether it is held), a light outline so it reads over any ground, and its name.
Object control(Object parent, const std::string& name, const std::string& text, ui::Anchor anchor,
               Vec2 offset, Vec2 size, Color color, float alpha, float textSize = 22) {
  Object o = Object::create(name, parent);
  o.add<ui::UiRect>(anchor, offset, size);
  o.add<ui::Image>(Color{color.r, color.g, color.b, alpha}, detail::padFace());
  Object outline = Object::create("Outline", o);
  outline.add<ui::Image>(Color::rgb8(240, 248, 255, 215), detail::padOutline()).blocksPointer =
      false;
  Object label = Object::create("Label", o);
  label.add<ui::Label>(text, textSize).color = Color::white();
  return o;
}

}  // namespace

Object buildControlsCanvas(const std::string& name) {
  Object root = Object::create(name);
  root.add<ui::Canvas>().sortOrder = kControlsSortOrder;
  auto& c = root.add<DrivingControls>();
  float idle = c.idleAlpha;

  Object pedals = Object::create("Pedals", root);
  c.gas = control(pedals, "Gas", "GAS", ui::Anchor::BottomRight, {-kMargin, kMargin}, kGasSize,
                  Color::rgb8(50, 170, 70), idle);
  c.brake = control(pedals, "Brake", "BRAKE", ui::Anchor::BottomRight,
                    {-(kMargin + kGasSize.x + kGap), kMargin}, kBrakeSize, Color::rgb8(200, 55, 45),
                    idle);

  c.buttonsGroup = Object::create("Buttons", root);
  c.leftButton = control(c.buttonsGroup, "Left", "<", ui::Anchor::BottomLeft, {kMargin, kMargin},
                         kButtonSize, Color::rgb8(30, 90, 150), idle, 44);
  c.rightButton = control(c.buttonsGroup, "Right", ">", ui::Anchor::BottomLeft,
                          {kMargin + kButtonSize.x + kGap, kMargin}, kButtonSize,
                          Color::rgb8(30, 90, 150), idle, 44);

  c.wheelGroup = Object::create("Wheel", root);
  c.wheel = Object::create("SteeringWheel", c.wheelGroup);
  c.wheel.add<ui::UiRect>(ui::Anchor::BottomLeft, Vec2{kMargin, kMargin}, kWheelSize);
  c.wheel.add<SteeringWheel>();

  c.tiltGroup = Object::create("Tilt", root);
  Object track = Object::create("TiltTrack", c.tiltGroup);
  track.add<ui::UiRect>(ui::Anchor::Bottom, Vec2{0, kMargin + 6}, kTrackSize);
  track.add<ui::Image>(Color::rgb8(30, 90, 150, 170), detail::padFace()).blocksPointer = false;
  Object trackLine = Object::create("Outline", track);
  trackLine.add<ui::Image>(Color::rgb8(240, 248, 255, 200), detail::padOutline()).blocksPointer =
      false;
  c.tiltMarker = Object::create("TiltMarker", track);
  c.tiltMarker.add<ui::UiRect>(ui::Anchor::Center, Vec2{}, kMarkerSize);
  c.tiltMarker.add<ui::Image>(Color::rgb8(255, 204, 51, 245), detail::padFace()).blocksPointer =
      false;

  // Only the layout the flags choose shows, from the first frame on.
  ControlLayout l = currentLayout();
  c.buttonsGroup.setActive(l == ControlLayout::Buttons);
  c.wheelGroup.setActive(l == ControlLayout::Wheel);
  c.tiltGroup.setActive(l == ControlLayout::Tilt);
  return root;
}

}  // namespace sb::vehiclepkg
