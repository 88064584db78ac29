/*
 * Main takes the speed the transmission hands back, looks up power for it and returns torque
 * through the same transmission. Only afterwards does it adjust currentRpm for shifting and load,
 * so those changes do not affect the torque of that call.
 */
#include "game/vehicle/Engine.h"

#include <algorithm>
#include <cmath>

#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT_RECORD(Engine) {
  r.field("maxRpm", &Engine::maxRpm)
      .field("currentRpm", &Engine::currentRpm)
      .field("minRpm", &Engine::minRpm)
      .field("load", &Engine::load)
      .field("hasTurbine", &Engine::hasTurbine)
      .field("sound", &Engine::sound)
      .field("turbine", &Engine::turbine)
      .field("powerArray", &Engine::powerArray);
}

float Engine::getPowerAtRpm(const std::vector<float>& table, float n) const {
  if (table.empty()) return 0;
  // A table too short for the engine's speeds is a tuning slip: its last entry
  // stands for the missing ones rather than reading past its end.
  const long last = static_cast<long>(table.size()) - 1;
  // One entry per 1000 rpm: 3500 picks entry 3.
  const long i = std::clamp(static_cast<long>(std::floor(n / 1000)), 0L, last);
  const long next = std::min(i + 1, last);
  const float f = std::fmod(currentRpm, 1000.0f) / 1000.0f;
  return table[static_cast<size_t>(i)] + f * table[static_cast<size_t>(next)];
}

void Engine::Main(CarController& car) {
  Transmission& t = car.transmission;
  // Runs before currentRpm is refreshed, so the turbine gets the engine as the previous call left
  // it.
  if (hasTurbine) turbine.Main(*this);
  currentRpm = std::clamp(std::fabs(t.toEngineRpm), minRpm, maxRpm);
  const float power = getPowerAtRpm(powerArray, currentRpm);
  // The + 1 keeps the division finite at 0 rpm.
  t.fromEngineTorque = power * 9549 / (currentRpm + 1);
  if (hasTurbine) t.fromEngineTorque *= turbine.rpm / turbine.maxRpm * turbine.powerModifier + 1;
  if (t.isShifting) currentRpm = minRpm;
  const float n = currentRpm;
  // Gaining speed lowers x: a gain of 0.2 at half of maxRpm leaves 0.1, so load is half of yAxis.
  const float x = 0.2f - (car.speed - car.previousSpeed) * (1 - n / maxRpm);
  load = std::max(std::clamp(5 * x, 0.0f, 1.0f) * car.inputs.yAxis, 0.0f);
  // The + 2 bounds the rise at standstill to 1000 rpm for a load of 1.
  if (x > 0 && car.inputs.direction != 0) currentRpm += load * 2000 / (car.speed * car.speed + 2);
  if (currentRpm > maxRpm) currentRpm = maxRpm;
}

}  // namespace seabed
