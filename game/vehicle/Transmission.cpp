/*
 * Links wheel speed, engine torque and gear choice once per physics step. Main first derives the
 * engine speed and wheel torque from the current gear, then advances the shift and block timers,
 * and picks the gear last. A new gear therefore takes effect on the torque in the next step. The
 * isShifting and isDisabled flags carry a change across steps.
 */
#include "game/vehicle/Transmission.h"

#include <cmath>

#include "game/vehicle/CarController.h"

namespace seabed {

namespace {
constexpr float kRpmToMetresPerSecond = 0.10472f;  // 2 pi / 60, times the radius
}

SB_REFLECT_RECORD(Transmission) {
  r.field("toEngineRpm", &Transmission::toEngineRpm)
      .field("shiftUpRpm", &Transmission::shiftUpRpm)
      .field("shiftDownRpm", &Transmission::shiftDownRpm)
      .field("gearRatios", &Transmission::gearRatios)
      .field("finalGearRatio", &Transmission::finalGearRatio)
      .field("gear", &Transmission::gear)
      .field("shiftDuration", &Transmission::shiftDuration)
      .field("shiftTimer", &Transmission::shiftTimer)
      .field("isShifting", &Transmission::isShifting)
      .field("shiftDisableDuration", &Transmission::shiftDisableDuration)
      .field("disableTimer", &Transmission::disableTimer)
      .field("isDisabled", &Transmission::isDisabled)
      .field("fromEngineTorque", &Transmission::fromEngineTorque)
      .field("toWheelTorque", &Transmission::toWheelTorque);
}

bool Transmission::ShiftUp() {
  if (isShifting || isDisabled || gear >= static_cast<int32_t>(gearRatios.size()) - 1) return false;
  ++gear;
  return true;
}

// Stops at gear 2, so this never leads into neutral or reverse.
bool Transmission::ShiftDown() {
  if (isShifting || isDisabled || gear <= 2) return false;
  --gear;
  return true;
}

void Transmission::Main(CarController& car) {
  const float ratio = gearRatios.at(static_cast<size_t>(gear));
  float rpmSum = 0;
  for (const AxleInfo& a : car.axleInfos)
    if (a.motor) rpmSum += a.axleRpm;
  // Without a driven axle there is nothing to turn the engine (the controller says
  // so in the log): no engine speed from the wheels instead of a division by 0.
  toEngineRpm = car.motorAxleCount > 0
                    ? rpmSum / static_cast<float>(car.motorAxleCount) * ratio * finalGearRatio
                    : 0.0f;

  // The flag still holds the previous step's decision here. Reverse also loses its torque once the
  // wheels imply more than maxRpm. Otherwise, an engine torque of 100 at ratio 7 and final ratio
  // 3.7 gives 2590.
  if (isShifting)
    toWheelTorque = 0;
  else if (std::fabs(toEngineRpm) > car.engine.maxRpm && gear == 0)
    toWheelTorque = 0;
  else
    toWheelTorque = fromEngineTorque * finalGearRatio * ratio;

  const float dt = sb::time::deltaTime();
  // Both timers start in the same step: with the defaults an uninterrupted cut lasts about 0.4 s
  // and further shifts unlock after about 0.7 s.
  if (isShifting) {
    shiftTimer += dt;
    isDisabled = true;
    if (shiftTimer > shiftDuration) isShifting = false;
  } else {
    shiftTimer = 0;
  }
  if (isDisabled) {
    disableTimer += dt;
    if (disableTimer > shiftDisableDuration) isDisabled = false;
  } else {
    disableTimer = 0;
  }

  chooseGear(car, car.inputs.direction, car.velocity);
}

void Transmission::chooseGear(CarController& car, float d, float v) {
  const float implied = toEngineRpm;
  bool toStep6 = false;
  if (d == 0 && v < 0) {
    gear = 0;
    isShifting = true;
  }
  if (gear >= 2) {
    if (d < 0) {
      // Reverse is taken straight from a forward gear, but only once the car has nearly stopped.
      if (v < 0.4f) {
        gear = 0;
        isShifting = true;
        toStep6 = true;
      }
    } else {
      const float r = car.axleInfos.at(0).leftWheel.collider->radius;
      // Converts engine speed to car speed in this gear. With ratio 5, final ratio 3.7, radius
      // 0.35 and no load, 2700 rpm becomes about 5.3 and 1400 rpm about 2.8. A load of 5 raises
      // both by half.
      const float scale = (1 + car.engine.load / 10) / finalGearRatio /
                          gearRatios.at(static_cast<size_t>(gear)) * r * kRpmToMetresPerSecond;
      const float up = static_cast<float>(shiftUpRpm) * scale;
      const float down = static_cast<float>(shiftDownRpm) * scale;
      if (car.speed > up && car.speed > 4)
        isShifting = ShiftUp();
      else if (car.speed < down)
        isShifting = ShiftDown();
    }
  } else if (gear == 0) {
    // Going from reverse to forward passes through neutral, so the second shift has to wait for
    // the block to end.
    if (d > 0) isShifting = ShiftUp();
  } else if (gear == 1) {
    if (d > 0)
      isShifting = ShiftUp();
    else if (d < 0)
      isShifting = ShiftDown();
  }
  if (!toStep6 && gear == 1) return neutralToReverse(d, v);
  if (implied < 400) {
    if (d == 0) {
      gear = 1;
      isShifting = true;
      neutralToReverse(d, v);
    } else if (gear == 1) {
      neutralToReverse(d, v);
    }
  }
}

// Sets the gear directly, so the checks in ShiftUp and ShiftDown do not hold it back.
void Transmission::neutralToReverse(float d, float v) {
  if (d < 0 && v < 1) {
    gear = 0;
    isShifting = true;
  }
}

}  // namespace seabed
