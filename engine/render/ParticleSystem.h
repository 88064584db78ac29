// Particles: camera-facing quads emitted from the object, moving in a straight
// line (plus gravity) until their lifetime ends.
//
// Emission and motion run in game time in the frame step, so they stop while the
// time scale is 0. New particles start at the object's position, moving along
// its forward axis turned by a random angle up to coneAngle, with the start
// values that hold when they are born. Random numbers come from sb::random, so a
// seeded run repeats. The material (default shader "Particle", alpha-blended)
// gets the particle's colour as the vertex colour.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace sb::render {

class ParticleSystem : public Renderer {
  SB_COMPONENT(ParticleSystem)
 public:
  ParticleSystem();

  bool emitting = true;     // emission on/off; live particles go on either way
  float emissionRate = 10;  // particles per second
  float startSpeed = 5;     // metres per second
  Color startColor = Color::white();
  float startLifetime = 5;  // seconds
  float startSize = 1;      // metres (quad side)
  float coneAngle = 25;     // degrees from forward, 0 = a straight jet
  float gravity = 0;        // metres per second squared, pulling down
  int maxParticles = 1000;  // births beyond this are skipped

  // Births n particles now (emitting or not).
  void emit(int n);
  void clear();
  int particleCount() const { return static_cast<int>(particles_.size()); }

  Bounds worldBounds() const override;
  void onFrame() override;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void birth();
  std::vector<Particle> particles_;
  float emitDebt_ = 0;
};

}  // namespace sb::render
