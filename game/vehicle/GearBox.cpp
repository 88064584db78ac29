/*
 * Turns the body's speed and the throttle into a gear, a pitch factor and two needle angles.
 * onFrame measures speed, and onPhysicsStep, while the car is controlled, passes the axis value to
 * step. That runs Transmission before posing the needles, so they show the new pitch.
 */
#include "game/vehicle/GearBox.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/car.h"

namespace seabed {

SB_REFLECT(GearBox) {
  r.field("car1", &GearBox::car1)
      .field("pointerSpeed", &GearBox::pointerSpeed)
      .field("pointerRPM", &GearBox::pointerRPM)
      .field("maxPitch", &GearBox::maxPitch)
      .field("totalSteps", &GearBox::totalSteps)
      .field("currentPitch", &GearBox::currentPitch)
      .field("procentPitch", &GearBox::procentPitch)
      .field("timeToShift", &GearBox::timeToShift)
      .field("speed", &GearBox::speed)
      .field("shiftinGear", &GearBox::shiftinGear)
      .field("currentGear", &GearBox::currentGear);
}

void GearBox::onFrame() {
  speed = object().get<sb::Rigidbody>()->velocity().length() * 3.6f;
}

void GearBox::onPhysicsStep() {
  if (!car1->controlled) return;
  step(sb::input::axis("Vertical"), sb::time::fixedDeltaTime());
}

void GearBox::step(float vertical, float dt) {
  // The pitch gained per percent of a band: 1.4 / 100 = 0.014 by default, so 100 % gives maxPitch.
  procentPitch = (maxPitch - 1) / 100;
  Transmission(vertical, dt);
  if (pointerSpeed.alive())
    pointerSpeed.transform().setLocalRotation(sb::Quat::euler(-0.9f * std::fabs(speed), -90, 0));
  if (pointerRPM.alive())
    pointerRPM.transform().setLocalRotation(sb::Quat::euler(-70 * (currentPitch - 1), -90, 0));
}

float GearBox::ProcentOfValue(float firstValue, float secondValue) {
  // In double: 15 of 30 is 50 %, where single precision makes it 49.99998 and so 49.
  return static_cast<float>(
      std::trunc(static_cast<double>(firstValue) / (static_cast<double>(secondValue) / 100)));
}

void GearBox::Transmission(float vertical, float dt) {
  const int n = totalSteps.size();
  // The band above the gear is read on every throttle step: keep it in the table.
  if (currentGear > n - 2) currentGear = n - 2;
  if (vertical > 0) {
    if (!shiftinGear) {
      float range = 0, inBand = 0;
      // Stops at the band that holds the speed, leaving its width and the distance into it for the
      // pitch. On the way it flags a shift if the speed has reached the current gear's upper
      // bound.
      for (int g = 0; g + 1 < n; ++g) {
        if (speed >= totalSteps[currentGear + 1] && g == currentGear) shiftinGear = true;
        range = totalSteps[g + 1] - totalSteps[g];
        inBand = speed - totalSteps[g];
        if (speed < totalSteps[g + 1]) break;
      }
      const float percent = ProcentOfValue(inBand, range);
      // Each step covers a tenth of the gap: halfway up a band the default target is 1.7, so a
      // pitch of 1 moves to 1.07.
      currentPitch += (procentPitch * percent + 1 - currentPitch) * 0.1f;
      if (currentPitch > maxPitch) currentPitch = maxPitch;
      timeToShift = 0;
    }
  } else {
    currentPitch += (1 - currentPitch) * 0.05f;
    for (int i = 1; i - 1 < n; ++i) {
      currentGear = i - 1;
      // The test on i comes first, since totalSteps[i] would read past the end when i is n; the
      // final clamp then brings gear n - 1 down.
      if (i >= n || speed < totalSteps[i]) break;
    }
  }
  if (shiftinGear) {
    currentPitch += (1 - currentPitch) * 0.01f;
    timeToShift += dt;
    if (timeToShift > 0.5f) {
      shiftinGear = false;
      currentGear = std::min(currentGear + 1, n - 2);
    }
  }
  if (currentPitch < 1) currentPitch = 1;
  if (currentGear > n - 2) currentGear = n - 2;  // a speed beyond the table
}

}  // namespace seabed
