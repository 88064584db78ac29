// The engine of a modular vehicle: its speed follows the gearbox's, its torque
// comes from a power table (one entry per 1000 rpm), throttle revs it while the
// car barely gains speed, and an optional turbine adds torque.
#pragma once

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/vehicle/Turbine.h"

namespace seabed {

class CarController;

struct Engine {
  SB_RECORD(Engine)

  float maxRpm = 4200;
  float currentRpm = 0;
  float minRpm = 700;  // idle
  float load = 0;      // throttle load 0..1
  bool hasTurbine = false;
  sb::Ref<sb::audio::AudioSource> sound;  // the engine note, optional
  Turbine turbine;
  std::vector<float> powerArray{0, 30, 60, 80, 95, 105, 100};  // per 1000 rpm from 0

  // Every physics step, after the transmission.
  void Main(CarController& car);
  // The table entry at n / 1000 plus the fraction of currentRpm past the last
  // thousand times the next entry (not a blend of the two: at 2500 rpm the
  // default table gives 60 + 0.5 x 80). Engine speeds beyond the table read its
  // last entry.
  float getPowerAtRpm(const std::vector<float>& table, float n) const;
};

}  // namespace seabed
