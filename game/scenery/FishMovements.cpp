/*
 * Moves the fish in a straight line towards one goal at a time while its heading eases round.
 * Arriving draws a new goal from the fish's own random sequence; a bump replaces the goal without
 * drawing, so the sequence does not advance.
 */
#include "game/scenery/FishMovements.h"

namespace seabed {

using sb::Quat;
using sb::Vec3;

SB_REFLECT(FishMovements) {
  r.field("startingPoint", &FishMovements::startingPoint)
      .field("maxDist", &FishMovements::maxDist)
      .field("rndShift", &FishMovements::rndShift)
      .field("seed", &FishMovements::seed);
}

float FishRandom::value() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
  // and 1 is not reached.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

Vec3 FishRandom::insideUnitSphere() {
  for (;;) {
    // Draws from the enclosing cube and retries outside the ball, about two tries on average. The
    // braces fix the order of the three draws, which keeps the sequence repeatable.
    Vec3 p{value() * 2 - 1, value() * 2 - 1, value() * 2 - 1};
    if (sb::dot(p, p) <= 1) return p;
  }
}

Vec3 FishMovements::newGoal() {
  if (!seeded_) {
    // Seeded at the first goal, not at construction, when the seed field is not yet filled in.
    // Going through 32 bits keeps a negative seed from being sign-extended: -1 becomes 4294967295.
    random_ = FishRandom(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    seeded_ = true;
  }
  Vec3 goal = startingPoint + random_.insideUnitSphere() * maxDist;
  goal.y = startingPoint.y;
  return goal;
}

void FishMovements::onStart() {
  // Must come before newGoal, which measures from this point.
  startingPoint = transform().position();
  rndShift = newGoal();
}

void FishMovements::onFrame() {
  sb::Transform t = transform();
  Vec3 pos = t.position();
  float d = sb::distance(pos, rndShift);
  if (d <= kArrived) {
    rndShift = newGoal();
    return;
  }
  float dt = sb::time::deltaTime();
  float step = dt * kSpeed;
  // Lands on the goal when the step would overshoot. Otherwise, with 0.5 m to go and a step of
  // 0.02 m, it covers 4% of the gap.
  Vec3 next = step >= d ? rndShift : pos + (rndShift - pos) * (step / d);
  t.setPosition(next);
  Vec3 look = rndShift - next;
  // On the goal itself there is no direction to face, so the rotation stays.
  if (look.length() < 1e-6f) return;
  Quat target = Quat::lookRotation(look, Vec3::up());
  t.setRotation(sb::nlerp(t.rotation(), target, dt));
}

void FishMovements::bumped(Vec3 normal) {
  // Off away from what it met, still within its own area: the goal lies maxDist
  // along the normal from where the fish started, at the height it swims at.
  Vec3 goal = startingPoint + normal * maxDist;
  // Flattening shortens a tilted push: normal (0.6, 0.8, 0) with maxDist 10 puts the goal 6 m
  // away.
  goal.y = startingPoint.y;
  rndShift = goal;
}

void FishMovements::onContactBegin(const sb::physics::Contact& contact) {
  sb::logLine("Collision");
  // Each contact overwrites the goal, so the last one counts.
  for (const auto& c : contact.contacts) bumped(c.normal);
}

void FishMovements::onTriggerEntry(sb::Collider& entering) {
  sb::logLine("Collision");
  Vec3 away = transform().position() - entering.transform().position();
  // With coinciding centres the upward fallback is flattened away, which sends the fish back to
  // its starting point.
  bumped(away.length() > 1e-6f ? away.normalized() : Vec3::up());
}

}  // namespace seabed
