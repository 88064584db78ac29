// The car table: every row's model is its own and stands on its four wheels, a row
// outside a set is refused, and a gameplay car takes every number from the row it
// is handed (mass, wheels, tyres, torque, gear bands), not from a car index.
#include "game/vehicle/CarTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenes/CarCompanions.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/CarRig.h"
#include "game/vehicle/GearBox.h"
#include "game/vehicle/car.h"

namespace seabed {
namespace {

class CarTable : public ::testing::Test {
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

TEST_F(CarTable, EveryModelIsItsOwnAndStandsOnItsWheels) {
  std::set<std::string> meshes;
  int rows = 0;
  for (auto set : {firstSetCars(), secondSetCars()})
    for (const CarTuning& row : set) {
      ++rows;
      sb::Object m = buildCarModel(row);
      auto body = m.findChild("Body").get<sb::render::MeshRenderer>();
      ASSERT_TRUE(body) << row.id;
      meshes.insert(body->mesh.name());
      EXPECT_GT(body->mesh.bounds().extents.y, 0.25f) << row.id;
      for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        sb::Object w = m.findChild(name);
        auto r = w.get<sb::render::MeshRenderer>();
        ASSERT_TRUE(r) << row.id << " " << name;
        const float bottom = w.transform().localPosition().y + r->mesh.bounds().min().y;
        EXPECT_NEAR(bottom, 0, 0.02f) << row.id << " " << name;
      }
      for (const char* name : {"BackLightL", "BackLightR", "SteeringWheel", "Cabin"})
        EXPECT_TRUE(m.findChild(name)) << row.id << " " << name;
    }
  EXPECT_EQ(rows, 11);
  EXPECT_EQ(meshes.size(), 11u);
  EXPECT_EQ(secondSetCar(2).name, std::string("Scooter"));
  EXPECT_EQ(firstSetCar(5).name, std::string("Mountain Climber"));
}

TEST_F(CarTable, ARowOutsideItsSetIsRefused) {
  EXPECT_THROW(firstSetCar(6), sb::IndexError);
  EXPECT_THROW(firstSetCar(-1), sb::IndexError);
  EXPECT_THROW(secondSetCar(5), sb::IndexError);
  EXPECT_NO_THROW(secondSetCar(4));
}

// A row of its own, unlike any in the table: the car built from it must carry its
// numbers everywhere.
TEST_F(CarTable, TheCarCarriesTheRowItIsHanded) {
  CarTuning row = firstSetCar(3);
  row.id = "TestCar";
  row.name = "Test";
  row.mass = 999;
  row.wheelRadius = 0.3f;
  row.maxTorque = 777;
  row.maxBrakeTorque = 555;
  row.gearSteps = {0, 11, 22, 33, 44, 1000};
  row.wheels.springPerKg = 10;
  row.wheels.rearSidewaysFriction.stiffness = 1.3f;
  sb::Object carObj = buildGameplayCar(row, "Car");
  equipCarCompanions(carObj, row);

  EXPECT_FLOAT_EQ(carObj.get<sb::Rigidbody>()->mass, 999);
  const car& c = *carObj.get<car>();
  EXPECT_FLOAT_EQ(c.maxTorque, 777);
  EXPECT_FLOAT_EQ(c.maxBrakeTorque, 555);
  EXPECT_FLOAT_EQ(c.WheelRearLeft->radius, 0.3f);
  EXPECT_FLOAT_EQ(c.WheelFrontRight->radius, 0.3f);
  EXPECT_FLOAT_EQ(c.WheelRearLeft->suspensionSpring.spring, 10 * 999);
  EXPECT_FLOAT_EQ(c.WheelFrontLeft->suspensionSpring.spring, 10 * 999 * 1.4f);
  EXPECT_FLOAT_EQ(c.WheelRearRight->sidewaysFriction.stiffness, 1.3f);
  EXPECT_FLOAT_EQ(c.WheelFrontRight->sidewaysFriction.stiffness, 1.0f);
  const GearBox& box = *carObj.get<GearBox>();
  ASSERT_EQ(box.totalSteps.size(), 6);
  EXPECT_FLOAT_EQ(box.totalSteps[1], 11);
  EXPECT_FLOAT_EQ(box.totalSteps[4], 44);
}

// The first set drives as it always has: its masses follow the wheels from the
// DOZER's 1,200 kg on 0.45 m, and every car has the same torque and gear bands.
TEST_F(CarTable, TheFirstSetKeepsItsTuning) {
  const float masses[] = {1200, 1350, 1125, 1588.2353f, 1080, 1080};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(firstSetCar(i).mass, masses[i], 0.01f) << i;
    EXPECT_FLOAT_EQ(firstSetCar(i).maxTorque, 1000) << i;
    EXPECT_FLOAT_EQ(firstSetCar(i).gearSteps[2], 34) << i;
  }
  const int prices[] = {0, 1000, 2000, 3500, 4500, 4500};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(firstSetCar(i).price, prices[i]) << i;
  const int second[] = {0, 10000, 15000, 20000, 30000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(secondSetCar(i).price, second[i]) << i;
}

}  // namespace
}  // namespace seabed
