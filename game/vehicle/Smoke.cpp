/*
 * Maps the engine speed, as a share of its maximum, onto the exhaust particles' speed, colour and
 * rate.
 */
#include "game/vehicle/Smoke.h"

#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT_RECORD(Smoke) {
  r.field("exhaust", &Smoke::exhaust);
}

void Smoke::Main(CarController& car) {
  auto p = exhaust.lock();
  if (!p) return;
  const Engine& e = car.engine;
  p->startSpeed = e.currentRpm * 4 / e.maxRpm + 1;
  // Grey falls from 0.6 at 0 rpm to about 0.27 at maxRpm, while alpha rises from 0.4 to about
  // 0.73.
  const float g = 0.6f - e.currentRpm / (3 * e.maxRpm);
  p->startColor = sb::Color(g, g, g, 1 - g);
  p->emissionRate = 25 * e.currentRpm / e.maxRpm;
}

}  // namespace seabed
