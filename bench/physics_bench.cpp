// Cost of one physics step of a car on a course of 500 static boxes: this
// engine's step (components, wheel colliders, events, poses written back)
// against a bare Bullet world stepping the same shapes with Bullet's own
// ray-cast vehicle. Both cars circle the course at about 12 m/s, held there by
// the same speed controller. The argument is the number of sub-steps per step
// (1, and 15 as the game's cars ask for above walking pace).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace {

using sb::Vec3;

constexpr float kDt = 0.02f;
constexpr float kCarMass = 1200;
constexpr float kWheelRadius = 0.34f;
constexpr float kSuspension = 0.3f;
constexpr float kSpring = 35000, kDamper = 4500;
constexpr float kSteer = 12;        // degrees, both cars circle
constexpr float kTargetSpeed = 12;  // m/s
constexpr float kSpeedGain = 200;   // N m (per wheel) per m/s of speed error
constexpr float kMaxTorque = 500;   // N m per driven wheel: well within the grip
constexpr Vec3 kBodySize{1.7f, 0.5f, 4.2f};
const Vec3 kWheelAt[4] = {
    {-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};

// The course: 400 ground tiles of 10 m (a 200 m square, top at y = 0) and 100
// blocks standing on it away from the car's circle.
struct Box {
  Vec3 centre, size;
};
std::vector<Box> course() {
  std::vector<Box> boxes;
  for (int i = 0; i < 20; ++i)
    for (int k = 0; k < 20; ++k)
      boxes.push_back({{-95.0f + 10 * i, -0.5f, -95.0f + 10 * k}, {10, 1, 10}});
  for (int i = 0; i < 100; ++i) {
    const float a = static_cast<float>(i) * 0.0628f * 10;
    const float r = 45 + static_cast<float>(i % 5) * 8;
    boxes.push_back({{r * std::cos(a), 0.5f, r * std::sin(a)}, {2, 1, 2}});
  }
  return boxes;
}

float torqueFor(float speed) {
  return std::clamp(kSpeedGain * (kTargetSpeed - speed), -kMaxTorque, kMaxTorque);
}

// ---- this engine ------------------------------------------------------------

void BM_EngineStep(benchmark::State& state) {
  const int substeps = static_cast<int>(state.range(0));
  sb::engine::reset();
  sb::setLogToStderr(false);
  auto physics = sb::physics::makePhysicsSubsystem();
  sb::engine::addSubsystem(physics);
  for (const Box& b : course()) {
    sb::Object o = sb::Object::create("Block");
    o.transform().setPosition(b.centre);
    o.add<sb::BoxCollider>().size = b.size;
  }
  sb::Object car = sb::Object::create("Car");
  car.transform().setPosition({0, 0.5f, -20});
  auto& rb = car.add<sb::Rigidbody>();
  rb.mass = kCarMass;
  car.add<sb::BoxCollider>().size = kBodySize;
  std::vector<sb::Ref<sb::WheelCollider>> wheels;
  for (const Vec3& at : kWheelAt) {
    sb::Object o = sb::Object::create("Wheel", car);
    o.transform().setLocalPosition(at);
    auto& w = o.add<sb::WheelCollider>();
    w.radius = kWheelRadius;
    w.suspensionDistance = kSuspension;
    w.suspensionSpring = {kSpring, kDamper, 0.5f};
    wheels.emplace_back(w);
  }
  sb::engine::frame(kDt);  // the components start
  rb.setCenterOfMass({0, -0.25f, 0});
  wheels[0]->configureVehicleSubsteps(1, substeps, substeps);
  auto drive = [&] {
    const float t = torqueFor(sb::dot(rb.velocity(), car.transform().forward()));
    for (int i = 0; i < 4; ++i) {
      wheels[i]->steerAngle = i < 2 ? kSteer : 0;
      wheels[i]->motorTorque = i < 2 ? 0 : t;
    }
  };
  for (int i = 0; i < 50; ++i) physics->physicsStep(kDt);  // settle on the springs
  for (int i = 0; i < 500; ++i) {                          // up to speed and round the circle
    drive();
    physics->physicsStep(kDt);
  }
  for (auto _ : state) {
    drive();
    physics->physicsStep(kDt);
  }
  state.counters["speed"] = rb.velocity().length();
  state.counters["height"] = car.transform().position().y;
  sb::engine::reset();
}
BENCHMARK(BM_EngineStep)->Arg(1)->Arg(15)->Unit(benchmark::kMicrosecond);

// ---- bare Bullet -------------------------------------------------------------

// Bullet's vehicle ray caster, blind to the car's own body (as the wheel
// colliders are).
class Raycaster : public btVehicleRaycaster {
 public:
  Raycaster(btDynamicsWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
      NotSelf(const btVector3& a, const btVector3& b, const btCollisionObject& s)
          : ClosestRayResultCallback(a, b), self(&s) {}
      bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
      }
      const btCollisionObject* self;
    } ray(from, to, self_);
    world_.rayTest(from, to, ray);
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    if (!ray.hasHit() || !body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& self_;
};

void BM_BareBulletStep(benchmark::State& state) {
  const int substeps = static_cast<int>(state.range(0));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity({0, -9.81f, 0});
  world.setForceUpdateAllAabbs(false);

  std::vector<std::unique_ptr<btBoxShape>> shapes;
  // Static rigid bodies (mass 0): Bullet's vehicle stands on rigid bodies only.
  std::vector<std::unique_ptr<btRigidBody>> statics;
  for (const Box& b : course()) {
    shapes.push_back(
        std::make_unique<btBoxShape>(btVector3(b.size.x * 0.5f, b.size.y * 0.5f, b.size.z * 0.5f)));
    btRigidBody::btRigidBodyConstructionInfo still(0, nullptr, shapes.back().get());
    still.m_startWorldTransform =
        btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z));
    statics.push_back(std::make_unique<btRigidBody>(still));
    world.addRigidBody(statics.back().get());
  }
  // The car: its box in a compound, the centre of mass lowered as in the engine's.
  btBoxShape bodyBox(btVector3(kBodySize.x * 0.5f, kBodySize.y * 0.5f, kBodySize.z * 0.5f));
  btCompoundShape compound;
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)),
                         &bodyBox);
  btVector3 inertia;
  compound.calculateLocalInertia(kCarMass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, &compound, inertia);
  btRigidBody chassis(info);
  chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, -20)));
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  Raycaster raycaster(world, chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = kSpring / kCarMass;  // Bullet counts it per kg
  tuning.m_suspensionCompression = 2.3f;
  tuning.m_suspensionDamping = 4.4f;
  tuning.m_maxSuspensionTravelCm = kSuspension * 100;
  tuning.m_frictionSlip = 1.0f;
  tuning.m_maxSuspensionForce = 20000;
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  world.addAction(&vehicle);
  for (int i = 0; i < 4; ++i) {
    const Vec3& at = kWheelAt[i];
    vehicle.addWheel(btVector3(at.x, at.y + 0.25f, at.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                     kSuspension, kWheelRadius, tuning, i < 2);
  }
  auto drive = [&] {
    const btVector3 fwd = chassis.getWorldTransform().getBasis().getColumn(2);
    const float t = torqueFor(chassis.getLinearVelocity().dot(fwd));
    for (int i = 0; i < 4; ++i) {
      vehicle.setSteeringValue(i < 2 ? -kSteer * sb::kDeg2Rad : 0, i);
      vehicle.applyEngineForce(i < 2 ? 0 : t / kWheelRadius, i);
    }
  };
  const float h = kDt / static_cast<float>(substeps);
  for (int i = 0; i < 50; ++i) world.stepSimulation(kDt, substeps, h);
  for (int i = 0; i < 500; ++i) {
    drive();
    world.stepSimulation(kDt, substeps, h);
  }
  for (auto _ : state) {
    drive();
    world.stepSimulation(kDt, substeps, h);
  }
  state.counters["speed"] = chassis.getLinearVelocity().length();
  state.counters["height"] = chassis.getWorldTransform().getOrigin().y();
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  for (auto& o : statics) world.removeRigidBody(o.get());
}
BENCHMARK(BM_BareBulletStep)->Arg(1)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace
