// A fish that wanders slowly (1 m/s of game time) from one random goal to the next
// in the horizontal plane of where it started, at most maxDist away, turning
// smoothly towards where it is going. A bump (a body touching it, or a collider
// entering its trigger) writes "Collision" and sends it off away from what it met.
//
// The goals come from the fish's own random sequence, seeded by the scene (from the
// run's seed when it is built), so the fish swim the same way in every run with the
// same seed and draw nothing from the game's shared random source.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

// A small deterministic source of points inside the unit ball.
class FishRandom {
 public:
  explicit FishRandom(uint64_t seed = 0) : state_(seed) {}
  float value();  // [0, 1)
  sb::Vec3 insideUnitSphere();

 private:
  uint64_t state_;
};

class FishMovements : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(FishMovements)

 public:
  static constexpr float kSpeed = 1;       // metres per second of game time
  static constexpr float kArrived = 0.1f;  // metres from the goal that count as there

  sb::Vec3 startingPoint;  // the centre of its area (its own position once it starts)
  float maxDist = 0;       // metres: radius of its area
  sb::Vec3 rndShift;       // the current goal
  int seed = 0;            // of its random sequence

  void onStart() override;
  void onFrame() override;
  void onContactBegin(const sb::physics::Contact& contact) override;
  void onTriggerEntry(sb::Collider& entering) override;

  // A bump whose normal points from what it met towards the fish.
  void bumped(sb::Vec3 normal);

 private:
  sb::Vec3 newGoal();
  FishRandom random_;
  bool seeded_ = false;
};

}  // namespace seabed
