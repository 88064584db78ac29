// The automatic gearbox and the gauge needles of a `car`.
//
// Sits on the car body. From the body's speed and the "Vertical" throttle it keeps
// a gear (the speed band totalSteps[g] .. totalSteps[g + 1] km/h) and an engine
// pitch factor that climbs from 1 to maxPitch across the band under throttle,
// sinks towards 1 while a gear change is under way (a little over 0.5 s) and when
// the throttle is released. Under throttle the gear only moves up, one band at a
// time; without it the gear follows the speed's band at once. Every physics step
// while the car is `controlled` it sets the speedometer needle to
// (-0.9 x km/h, -90, 0) and the rev-counter needle to (-70 x (pitch - 1), -90, 0).
//
// totalSteps needs at least three ascending entries, the last above any speed the
// car reaches. The gear is kept at most two below the table's length, so the
// band above it always exists.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"

namespace seabed {

class car;

class GearBox : public sb::Component {
  SB_COMPONENT(GearBox)

 public:
  sb::Ref<car> car1;            // its `controlled` gates the physics step
  sb::Object pointerSpeed;      // speedometer needle
  sb::Object pointerRPM;        // rev-counter needle
  float maxPitch = 2.4f;        // pitch factor at the top of a band
  sb::Array<float> totalSteps;  // band bounds, km/h, ascending
  float currentPitch = 1;       // engine pitch factor, 1 .. maxPitch
  float speed = 0;              // body speed, km/h
  bool shiftinGear = false;     // a gear change is under way

  void onFrame() override;
  void onPhysicsStep() override;

  // One physics step's work with its inputs (the "Vertical" value and the step
  // time); onPhysicsStep reads them. Tests call it with `speed` set.
  void step(float vertical, float dt);
  int32_t gear() const { return currentGear; }
  void setGear(int32_t g) { currentGear = g; }

 private:
  void Transmission(float vertical, float dt);
  static float ProcentOfValue(float firstValue, float secondValue);

  float procentPitch = 0;
  float timeToShift = 0;
  int32_t currentGear = 1;
};

}  // namespace seabed
