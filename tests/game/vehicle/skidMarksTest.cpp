// Skid marks: strips of one-quad "Mark" objects, the strip's breaks and joins,
// the bump table, the smoke's speed switch and which way the quads face.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/state/destroyAfter.h"
#include "game/vehicle/car.h"
#include "game/vehicle/skidMarks.h"

namespace seabed::testing {
namespace {

using sb::Object;
using sb::Vec3;

class SkidMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    // The car only lends its `controlled` flag: an inactive object keeps it unborn.
    carObj = Object::create("Car");
    carObj.setActive(false);
    auto& c = carObj.add<car>();
    wheel = Object::create("Wheel");
    wheel.add<sb::WheelCollider>();
    Object smokeObj = Object::create("Smoke");
    smokeObj.add<sb::render::ParticleSystem>().emitting = false;
    marks = &wheel.add<skidMarks>();
    marks->car1 = c;
    marks->skidSmoke = smokeObj;
    sb::engine::frame(0.02f);  // creates the component
    smoke = &smokeObj.get<sb::render::ParticleSystem>().get();
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }

  // A contact at p sliding sideways by `slip` degrees, with force f.
  static sb::WheelHit contact(Vec3 p, float slip, float f = 5000) {
    sb::WheelHit h;
    h.point = p;
    h.sidewaysSlipAngle = slip;
    h.force = f;
    return h;
  }
  void skidAt(Vec3 p) { marks->step(contact(p, 8), 500, 0, 0); }
  void rollAt(Vec3 p) { marks->step(contact(p, 1), 500, 0, 0); }

  static std::vector<Object> markObjects() {
    std::vector<Object> out;
    for (Object o : Object::roots())
      if (o.name() == "Mark") out.push_back(o);
    return out;
  }
  static std::vector<Vec3> verts(Object mark) {
    return mark.get<sb::render::MeshRenderer>()->mesh.vertices();
  }
  float field(const char* name) const {
    return std::stof(marks->classInfo().field(name)->text(*marks));
  }

  Object carObj, wheel;
  skidMarks* marks = nullptr;
  sb::render::ParticleSystem* smoke = nullptr;
};

TEST_F(SkidMarks, AStripStartsWithAZeroLengthQuadAndChainsEdgeToEdge) {
  marks->markLayer = 9;
  skidAt({0, 0, 0});
  skidAt({0, 0, 1});
  skidAt({0, 0, 2});
  auto m = markObjects();
  ASSERT_EQ(m.size(), 3u);
  const Vec3 L0{-0.2f, 0.01f, 0}, R0{0.2f, 0.01f, 0};
  EXPECT_EQ(verts(m[0]), (std::vector<Vec3>{R0, L0, L0, R0})) << "first frame: nothing to see";
  const Vec3 L1{-0.2f, 0.01f, 1}, R1{0.2f, 0.01f, 1};
  EXPECT_EQ(verts(m[1]), (std::vector<Vec3>{R0, L0, L1, R1}));
  EXPECT_EQ(verts(m[2])[0], R1);
  EXPECT_EQ(verts(m[2])[1], L1);
  for (Object o : m) {
    auto r = o.get<sb::render::MeshRenderer>();
    EXPECT_EQ(r->mesh.triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(r->mesh.uvs(), (std::vector<sb::Vec2>{{1, 0}, {0, 0}, {0, 1}, {1, 1}}));
    EXPECT_FALSE(o.parent().alive()) << "marks stand alone in the world";
    EXPECT_EQ(o.layer(), 9);
    EXPECT_TRUE(r->batched);
    ASSERT_TRUE(o.get<destroyAfter>());
    EXPECT_FLOAT_EQ(o.get<destroyAfter>()->destroyTime, 5);
  }
  EXPECT_TRUE(marks->skid);
}

TEST_F(SkidMarks, OneFrameWithoutASkidEndsTheStrip) {
  skidAt({0, 0, 0});
  skidAt({0, 0, 1});
  rollAt({0, 0, 2});
  EXPECT_FALSE(marks->skid);
  skidAt({0, 0, 3});
  auto m = markObjects();
  ASSERT_EQ(m.size(), 3u);
  auto v = verts(m[2]);
  EXPECT_EQ(v[0], v[3]) << "a new strip: the ground from 1 to 3 stays clean";
  EXPECT_EQ(v[1], v[2]);
}

TEST_F(SkidMarks, NothingChangesWhileTheCarIsNotControlled) {
  skidAt({0, 0, 0});
  carObj.get<car>()->controlled = false;
  sb::engine::frame(0.02f);
  sb::engine::frame(0.02f);
  EXPECT_EQ(markObjects().size(), 1u);
  EXPECT_FLOAT_EQ(marks->currentfrictionValue, 8);
  // Controlled again and still skidding: one quad spans the whole gap.
  carObj.get<car>()->controlled = true;
  skidAt({0, 0, 4});
  auto v = verts(markObjects().back());
  EXPECT_EQ(v[0], (Vec3{0.2f, 0.01f, 0}));
  EXPECT_EQ(v[3], (Vec3{0.2f, 0.01f, 4}));
}

TEST_F(SkidMarks, WhatCountsAsASkid) {
  struct Case {
    float slip, rpm, vertical;
    bool rear, grounded, skids;
  };
  const Case cases[] = {
      {5.5f, 500, 0, false, true, true},   // at skidAt
      {-6, 500, 0, false, true, true},     // sliding to the left counts the same
      {5.4f, 500, 0, false, true, false},  // just under it
      {0, 100, 1, true, true, true},       // a driven rear wheel turning slowly
      {0, 100, 1, false, true, false},     // not on a front wheel
      {0, 100, 0, true, true, false},      // not without throttle
      {0, 100, 1, true, false, false},     // not in the air
      {0, 150, 1, true, true, false},      // not at minToSlip
  };
  Object ground = Object::create("Ground");
  auto& box = ground.add<sb::BoxCollider>();
  for (const Case& c : cases) {
    marks->rear = c.rear;
    sb::WheelHit h = contact({}, c.slip);
    if (c.grounded) h.collider = box;
    marks->step(h, c.rpm, c.vertical, 0);
    EXPECT_EQ(marks->skid, c.skids) << c.slip << " " << c.rpm << " " << c.vertical;
  }
}

TEST_F(SkidMarks, BumpsFollowTheDropInSuspensionForce) {
  struct Case {
    float drop;
    bool bump;
    float pitch, volume;  // expected when bump
  };
  const Case cases[] = {{4000, false, 0, 0},
                        {11000, true, 0.5f, 0.4f},
                        {18000, true, 1, 0.6f},
                        {25000, true, 1, 0.6f},
                        {-9000, false, 0, 0}};
  for (const Case& c : cases) {
    marks->step(contact({}, 0, 30000), 500, 0, 0);
    marks->step(contact({}, 0, 30000 - c.drop), 500, 0, 0);
    EXPECT_EQ(marks->bump, c.bump) << c.drop;
    if (c.bump) {
      EXPECT_NEAR(marks->bumpPitch, c.pitch, 1e-5f) << c.drop;
      EXPECT_NEAR(marks->bumpVolume, c.volume, 1e-5f) << c.drop;
    }
  }
  // A rise after a bump leaves the last pitch and volume as they were.
  EXPECT_NEAR(marks->bumpPitch, 1, 1e-5f);
  EXPECT_NEAR(marks->bumpVolume, 0.6f, 1e-5f);
}

TEST_F(SkidMarks, SmokeFollowsTheBodySpeedAlone) {
  struct Case {
    float speed, slip;
    bool on;
  };
  for (Case c : {Case{5.01f, 0, true}, Case{5, 8, false}, Case{0, 8, false}, Case{20, 0, true}}) {
    marks->step(contact({}, c.slip), 500, 0, c.speed);
    EXPECT_EQ(smoke->emitting, c.on) << c.speed;
  }
  marks->skidSmoke = {};
  marks->step(contact({}, 0), 500, 0, 0);  // no emitter: nothing to switch, no error
}

TEST_F(SkidMarks, QuadsFaceUpRollingForwardAndDownBackwards) {
  wheel.transform().setRotation(sb::Quat::euler(0, 30, 0));
  for (float dir : {1.0f, -1.0f}) {
    SetUp();
    wheel.transform().setRotation(sb::Quat::euler(0, 30, 0));
    const Vec3 fwd = wheel.transform().forward();
    skidAt({});
    skidAt(fwd * (0.5f * dir));
    auto v = verts(markObjects().back());
    Vec3 n = sb::cross(v[1] - v[0], v[2] - v[0]).normalized();
    EXPECT_NEAR(sb::dot(n, wheel.transform().up()), dir, 1e-4f);
  }
}

}  // namespace
}  // namespace seabed::testing
