#include "engine/vehiclepkg/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/vehiclepkg/SteerMath.h"
#include "engine/vehiclepkg/SteeringWheel.h"

namespace sb::vehiclepkg {
namespace {

// Inside this fraction of the wheel's radius the pointer's direction is too
// unsteady to turn the wheel by.
constexpr float kWheelDeadMiddle = 0.15f;

// A reading the axes can take: a non-finite value would be refused by the input
// and leave the last one standing.
float finiteOr0(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

std::string flag(bool on) {
  return on ? "true" : "false";
}

}  // namespace

SB_REFLECT(DrivingControls) {
  r.field("gas", &DrivingControls::gas);
  r.field("brake", &DrivingControls::brake);
  r.field("leftButton", &DrivingControls::leftButton);
  r.field("rightButton", &DrivingControls::rightButton);
  r.field("wheel", &DrivingControls::wheel);
  r.field("buttonsGroup", &DrivingControls::buttonsGroup);
  r.field("wheelGroup", &DrivingControls::wheelGroup);
  r.field("tiltGroup", &DrivingControls::tiltGroup);
  r.field("tiltMarker", &DrivingControls::tiltMarker);
  r.field("maxWheelAngle", &DrivingControls::maxWheelAngle);
  r.field("wheelReturnSpeed", &DrivingControls::wheelReturnSpeed);
  r.field("tiltSensitivity", &DrivingControls::tiltSensitivity);
  r.field("tiltDeadZone", &DrivingControls::tiltDeadZone);
  r.field("idleAlpha", &DrivingControls::idleAlpha);
  r.field("heldAlpha", &DrivingControls::heldAlpha);
  r.field("heldLift", &DrivingControls::heldLift);
  r.readOnly("layout", [](const DrivingControls& c) { return std::string(layoutName(c.layout_)); });
  r.readOnly("wheelAngle", [](const DrivingControls& c) { return formatFloat(c.wheelAngle_); });
  r.readOnly("vertical", [](const DrivingControls& c) { return formatFloat(c.vertical_); });
  r.readOnly("horizontal", [](const DrivingControls& c) { return formatFloat(c.horizontal_); });
  r.readOnly("gasHeld", [](const DrivingControls& c) { return flag(c.gasHeld_); });
  r.readOnly("brakeHeld", [](const DrivingControls& c) { return flag(c.brakeHeld_); });
  r.readOnly("leftHeld", [](const DrivingControls& c) { return flag(c.leftHeld_); });
  r.readOnly("rightHeld", [](const DrivingControls& c) { return flag(c.rightHeld_); });
  r.readOnly("wheelHeld", [](const DrivingControls& c) { return flag(c.wheelHeld_); });
}

void DrivingControls::onCreate() {
  // One source per controls object: two of them on screen add up instead of
  // clearing each other.
  source_ = "drivingControls/" + std::to_string(object().instanceId());
}

void DrivingControls::onEnable() {
  showLayout();
}

// The zeros are fed here because letGo clears only the fields; without them the input would keep
// this source's last values.
void DrivingControls::onDisable() {
  input::feedAxisSource(source_, "Vertical", 0);
  input::feedAxisSource(source_, "Horizontal", 0);
  letGo();
}

void DrivingControls::onFrame() {
  showLayout();
  auto pointers = detail::pointersDown();
  std::vector<render::Rect> cover;
  if (auto canvas = object().getInParent<ui::Canvas>()) cover = detail::coverAbove(*canvas);

  gasHeld_ = heldOn(gas, "gas", pointers, cover);
  brakeHeld_ = heldOn(brake, "brake", pointers, cover);
  vertical_ = (gasHeld_ ? 1.0f : 0.0f) - (brakeHeld_ ? 1.0f : 0.0f);

  bool buttons = layout_ == ControlLayout::Buttons;
  leftHeld_ = buttons && heldOn(leftButton, "leftButton", pointers, cover);
  rightHeld_ = buttons && heldOn(rightButton, "rightButton", pointers, cover);
  switch (layout_) {
    case ControlLayout::Buttons:
      horizontal_ = (rightHeld_ ? 1.0f : 0.0f) - (leftHeld_ ? 1.0f : 0.0f);
      break;
    case ControlLayout::Wheel:
      horizontal_ = steerWheel(pointers, cover);
      break;
    case ControlLayout::Tilt:
      horizontal_ = steerTilt();
      break;
  }
  vertical_ = finiteOr0(vertical_);
  horizontal_ = finiteOr0(horizontal_);
  input::feedAxisSource(source_, "Vertical", vertical_);
  input::feedAxisSource(source_, "Horizontal", horizontal_);

  show(gas, gasHeld_);
  show(brake, brakeHeld_);
  show(leftButton, leftHeld_);
  show(rightButton, rightHeld_);
  if (wheel.alive())
    if (auto w = wheel.get<SteeringWheel>()) {
      w->angle = wheelAngle_;
      w->held = wheelHeld_;
    }
  placeTiltMarker();
}

// On a change letGo runs before the new layout is stored, so no wheel angle or steering carries
// over. A pedal under a finger is not lost: onFrame tests the pedals again right after this call.
void DrivingControls::showLayout() {
  ControlLayout l = currentLayout();
  if (l != layout_) {
    letGo();
    layout_ = l;
  }
  auto showIf = [&](Object group, const char* field, bool on) {
    if (usable(group, field) && group.activeSelf() != on) group.setActive(on);
  };
  showIf(buttonsGroup, "buttonsGroup", l == ControlLayout::Buttons);
  showIf(wheelGroup, "wheelGroup", l == ControlLayout::Wheel);
  showIf(tiltGroup, "tiltGroup", l == ControlLayout::Tilt);
}

bool DrivingControls::onControl(const Object& control, const detail::Pointer& p,
                                const std::vector<render::Rect>& cover) const {
  if (!control.alive() || !control.activeInHierarchy()) return false;
  auto placed = ui::placeOf(control);
  return placed && placed->rect.contains(p.pos) && !detail::inside(cover, p.pos);
}

// Nothing is remembered between frames: a pointer that slides onto the control presses it, one
// that slides off releases it, and two on it count as one.
bool DrivingControls::heldOn(const Object& control, const char* field,
                             const std::vector<detail::Pointer>& pointers,
                             const std::vector<render::Rect>& cover) {
  if (!usable(control, field)) return false;
  return std::any_of(pointers.begin(), pointers.end(),
                     [&](const detail::Pointer& p) { return onControl(control, p, cover); });
}

float DrivingControls::steerWheel(const std::vector<detail::Pointer>& pointers,
                                  const std::vector<render::Rect>& cover) {
  if (!usable(wheel, "wheel")) return 0;
  auto placed = ui::placeOf(wheel);
  if (!placed) return 0;
  Vec2 centre = ui::center(placed->rect);
  float radius = std::min(placed->rect.w, placed->rect.h) / 2;

  // A pointer that has gone under a cover (a full-screen advert came up while it
  // held the wheel) lets go: what it does there is meant for the cover.
  const detail::Pointer* holding = nullptr;
  // The holder is matched by identity, not by place, so a finger that slides off the wheel goes on
  // steering until it lifts or meets a cover.
  if (wheelHeld_)
    for (const auto& p : pointers)
      if (p.sameAs(wheelPointer_) && !detail::inside(cover, p.pos)) holding = &p;
  if (!holding) {
    // Also reached when the holder has just lifted, so another pointer already on the wheel takes
    // over in the same frame. wheelAngle_ is left alone, so a wheel caught on its way back goes on
    // from where it is.
    wheelHeld_ = false;
    // Any pointer down on the wheel takes hold of it; the first one keeps it.
    for (const auto& p : pointers)
      if ((p.pos - centre).length() <= radius && !detail::inside(cover, p.pos)) {
        holding = &p;
        wheelHeld_ = true;
        wheelPointer_ = p;
        // The first reading after a grab is only recorded. Taking hold at 90 degrees turns
        // nothing; if the pointer is at 100 on the next frame, turnWheel gets 90 and 100.
        wheelAngleKnown_ = false;
        break;
      }
  }

  if (holding) {
    // With a radius of 100 pixels this skips anything nearer than 15 to the centre. The last
    // direction outside is kept meanwhile, and the next one outside is compared with it.
    if ((holding->pos - centre).length() >= radius * kWheelDeadMiddle) {
      float now = detail::clockwiseAngle(centre, holding->pos);
      if (wheelAngleKnown_)
        wheelAngle_ = detail::turnWheel(wheelAngle_, wheelPointerAngle_, now, maxWheelAngle);
      wheelPointerAngle_ = now;
      wheelAngleKnown_ = true;
    }
  } else {
    // At 720 degrees per second a frame of 1/60 s takes off 12 degrees, so full lock at 450 needs
    // about 0.63 s. The fabs makes a negative speed return the wheel as well.
    wheelAngle_ =
        moveTowards(wheelAngle_, 0, std::fabs(wheelReturnSpeed) * time::unscaledDeltaTime());
  }
  wheelAngle_ = finiteOr0(wheelAngle_);
  // Written as a negated test so that NaN, as well as 0, ends here instead of reaching the
  // division.
  if (!(std::fabs(maxWheelAngle) > 0)) return 0;
  // 225 degrees of 450 gives 0.5. The clamp matters when maxWheelAngle is lowered while the wheel
  // is turned further than that.
  return clamp(wheelAngle_ / std::fabs(maxWheelAngle), -1.0f, 1.0f);
}

float DrivingControls::steerTilt() {
  Vec3 a = input::acceleration();
  if (!(a == Vec3{0, 0, -1})) accelerometerSeen_ = true;
  // Without a motion sensor (a desktop) tilt steering adds nothing: the keys and a
  // game controller steer, as they do in every layout.
  if (!input::hasAccelerometer() && !accelerometerSeen_) return 0;
  return detail::tiltSteer(a.x, tiltSensitivity, tiltDeadZone);
}

// Resets the fields without feeding the axes; the callers see to that. The wheel jumps to the
// middle here instead of turning back, and what has been seen of accelerometer and mouse is kept.
void DrivingControls::letGo() {
  gasHeld_ = brakeHeld_ = leftHeld_ = rightHeld_ = false;
  wheelHeld_ = false;
  wheelAngleKnown_ = false;
  wheelAngle_ = 0;
  vertical_ = horizontal_ = 0;
}

void DrivingControls::show(const Object& control, bool held) const {
  if (!control.alive()) return;
  auto img = control.get<ui::Image>();
  if (!img) return;
  // Held: more opaque and lit up towards white, so a thumb sees its press.
  auto it = restColors_.try_emplace(control.instanceId(), img->color);
  // Starts from the colour stored on the first call, not the current one, so the lift does not
  // pile up: a channel of 0.2 with heldLift 0.3 shows 0.44 for as long as it is held. A colour set
  // on the image later is overwritten by the next call.
  Color c = it.first->second;
  if (held)
    c = {c.r + (1 - c.r) * heldLift, c.g + (1 - c.g) * heldLift, c.b + (1 - c.b) * heldLift};
  c.a = held ? heldAlpha : idleAlpha;
  img->color = c;
}

void DrivingControls::placeTiltMarker() const {
  if (layout_ != ControlLayout::Tilt || !tiltMarker.alive()) return;
  auto marker = tiltMarker.get<ui::UiRect>();
  Object track = tiltMarker.parent();
  auto trackRect = track.alive() ? track.get<ui::UiRect>() : Ref<ui::UiRect>();
  if (!marker || !trackRect) return;
  // Half the room left beside the marker: a 260 track and a 20 marker give 120, so steering 0.5
  // puts the offset at 60. A marker wider than its track stays put, where a negative travel would
  // move it the wrong way.
  float travel = std::max(0.0f, (trackRect->size.x - marker->size.x) / 2);
  marker->offset.x = horizontal_ * travel;
}

// Logs once per field name for the component's lifetime, since warned_ is not cleared. A part
// destroyed later counts as missing too.
bool DrivingControls::usable(const Object& o, const char* field) {
  if (o.alive()) return true;
  if (warned_.insert(field).second)
    logLine("DrivingControls on " + object().name() + ": " + field + " is not set; left out");
  return false;
}

}  // namespace sb::vehiclepkg
