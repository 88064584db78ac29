// The physics subsystem: steps the world on the engine's fixed step and keeps
// the world's settings (gravity, the layer collision matrix).
#include "engine/physics/PhysicsWorld.h"

namespace sb::physics {

using detail::World;

namespace {

class PhysicsSubsystem : public Subsystem {
 public:
  ~PhysicsSubsystem() override { World::get().clear(); }
  const char* name() const override { return "physics"; }
  void physicsStep(float dt) override { World::get().step(dt); }
  void sceneUnloaded() override { World::get().sceneUnloaded(); }
};

}  // namespace

std::shared_ptr<Subsystem> makePhysicsSubsystem() {
  return std::make_shared<PhysicsSubsystem>();
}

void setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  World::get().setLayerCollision(a, b, collide);
}

bool layersCollide(int a, int b) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (World::get().layerMask(a) >> b) & 1u;
}

Vec3 gravity() {
  return World::get().gravity();
}
void setGravity(Vec3 g) {
  World::get().setGravity(g);
}

}  // namespace sb::physics
