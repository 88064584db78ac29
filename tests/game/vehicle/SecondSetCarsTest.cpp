// The second showroom's car models: each stands on its wheels at the ground, is a
// model of its own (its own body mesh and size), and an index outside the five
// is refused.
#include "game/vehicle/SecondSetCars.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {
namespace {

class SecondSetCars : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }
};

TEST_F(SecondSetCars, EachModelIsItsOwnAndStandsOnItsWheels) {
  std::set<std::string> meshes;
  std::set<float> lengths;
  for (int i = 0; i < kSecondSetCarCount; ++i) {
    sb::Object m = buildSecondSetCarModel(i);
    EXPECT_EQ(m.name(), "Model");
    auto body = m.findChild("Body").get<sb::render::MeshRenderer>();
    ASSERT_TRUE(body) << i;
    meshes.insert(body->mesh.name());
    const sb::render::Bounds b = body->mesh.bounds();
    lengths.insert(b.extents.z);
    EXPECT_GT(b.extents.y, 0.5f) << i;
    // Three or four wheels, each touching the ground (y = 0) with its lowest point.
    int wheels = 0;
    for (sb::Object w = m.findChild("Wheel0"); w;
         w = m.findChild("Wheel" + std::to_string(wheels))) {
      auto r = w.get<sb::render::MeshRenderer>();
      ASSERT_TRUE(r);
      const float bottom = w.transform().localPosition().y + r->mesh.bounds().min().y;
      EXPECT_NEAR(bottom, 0, 0.02f) << "car " << i << " wheel " << wheels;
      ++wheels;
    }
    EXPECT_GE(wheels, 3) << i;
    EXPECT_LE(wheels, 4) << i;
  }
  EXPECT_EQ(meshes.size(), 5u);
  EXPECT_EQ(lengths.size(), 5u);
}

TEST_F(SecondSetCars, AnIndexOutsideTheFiveIsRefused) {
  EXPECT_THROW(buildSecondSetCarModel(5), sb::IndexError);
  EXPECT_THROW(buildSecondSetCarModel(-1), sb::IndexError);
}

}  // namespace
}  // namespace seabed
