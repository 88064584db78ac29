/*
 * Simulates particles on the CPU. Each frame in which time passes moves and ages the live ones,
 * removes those whose lifetime is up, then turns the emission rate into whole births and carries
 * the fraction over. Manual bursts and timed emission share one birth routine, which enforces the
 * cap and copies the start values, so later edits to those leave live particles as they are.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace sb::render {

SB_REFLECT(ParticleSystem) {
  r.field("emitting", &ParticleSystem::emitting);
  r.field("emissionRate", &ParticleSystem::emissionRate);
  r.field("startSpeed", &ParticleSystem::startSpeed);
  r.field("startColor", &ParticleSystem::startColor);
  r.field("startLifetime", &ParticleSystem::startLifetime);
  r.field("startSize", &ParticleSystem::startSize);
  r.field("coneAngle", &ParticleSystem::coneAngle);
  r.field("gravity", &ParticleSystem::gravity);
  r.field("maxParticles", &ParticleSystem::maxParticles);
  r.readOnly("particleCount",
             [](const ParticleSystem& p) { return std::to_string(p.particleCount()); });
}

namespace {
Material defaultParticleMaterial() {
  static Material m;
  if (!m.valid()) m = Material::create("Particle", "Default-Particle");
  return m;
}
}  // namespace

ParticleSystem::ParticleSystem() {
  setSharedMaterial(defaultParticleMaterial());
}

void ParticleSystem::emit(int n) {
  for (int i = 0; i < n; ++i) birth();
}

void ParticleSystem::clear() {
  particles_.clear();
  emitDebt_ = 0;
}

void ParticleSystem::birth() {
  if (particleCount() >= maxParticles) return;
  Transform t = transform();
  Vec3 fwd = t.forward();
  // Tilt forward by up to coneAngle, towards a random side.
  float side = random::range(0.0f, 360.0f);
  float tilt = random::range(0.0f, std::max(coneAngle, 0.0f));
  // The right vector is perpendicular to forward and stays so when spun about it, so turning
  // forward around this axis tilts it by exactly tilt degrees.
  Vec3 axis = Quat::angleAxis(side, fwd) * t.right();
  Vec3 dir = (Quat::angleAxis(tilt, axis) * fwd).normalized();
  Particle p;
  p.position = t.position();
  p.velocity = dir * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.lifetime = std::max(startLifetime, 0.0f);
  particles_.push_back(p);
}

void ParticleSystem::onFrame() {
  float dt = time::deltaTime();
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Runs before the births below, so a new particle keeps age 0 and its start position for this
  // frame, even with a lifetime of 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting || emissionRate <= 0) {
    emitDebt_ = 0;
    return;
  }
  emitDebt_ += emissionRate * dt;
  // Births due now, at most as many as there is room for: a huge (or infinite)
  // rate fills the system in one frame instead of counting its debt down one by one.
  if (!std::isfinite(emitDebt_)) emitDebt_ = static_cast<float>(std::max(maxParticles, 0));
  float whole = std::floor(emitDebt_);
  // At rate 10 and a 0.25 s step a debt of 2.5 gives two births and keeps 0.5. Whole births that
  // find no room are dropped, not saved up.
  emitDebt_ -= whole;
  int room = std::max(maxParticles - particleCount(), 0);
  // Compared as floats first, since casting a value beyond int's range is undefined.
  int births = whole < static_cast<float>(room) ? static_cast<int>(whole) : room;
  for (int i = 0; i < births; ++i) birth();
}

Bounds ParticleSystem::worldBounds() const {
  if (particles_.empty()) return {transform().position(), {}};
  Vec3 lo = particles_[0].position, hi = lo;
  float size = 0;
  for (auto& p : particles_) {
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p.position[i]);
      hi[i] = std::max(hi[i], p.position[i]);
    }
    size = std::max(size, p.size);
  }
  // Half the largest side goes on each axis: centres at x 0 and 4 with size 1 give centre 2,
  // extent 2.5.
  Vec3 pad{size * 0.5f, size * 0.5f, size * 0.5f};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + pad};
}

}  // namespace sb::render
