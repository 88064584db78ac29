// A fresh engine for the modular vehicle's parts: a controller on its own object
// with one axle of free wheel colliders (radius 0.35 m), and a frame run first so
// the modules see a 0.02 s step when called directly.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/CarController.h"
#include "tests/support/EngineFixture.h"

namespace seabed::testing {

class ModularTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::testing::freshEngine();
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::Object o = sb::Object::create("Van");
    car = &o.add<CarController>();
    car->setEnabled(false);  // driven by hand here, not by physics steps
    wheelObject = sb::Object::create("Wheels", o);
    car->axleInfos.resize(1);
    for (WheelInfo* w : {&car->axleInfos[0].leftWheel, &car->axleInfos[0].rightWheel}) {
      auto& c = wheelObject.add<sb::WheelCollider>();
      c.radius = 0.35f;
      w->collider = sb::Ref<sb::WheelCollider>(c);
    }
    car->axleInfos[0].motor = true;
    car->motorAxleCount = 1;
    sb::engine::frame(0.02f);
  }
  void TearDown() override { sb::testing::endEngine(); }
  // One transmission step at this forward speed and driver direction.
  void gearboxStep(float speed, float direction) {
    car->velocity = car->speed = speed;
    car->inputs.direction = direction;
    car->transmission.Main(*car);
  }
  CarController* car = nullptr;
  sb::Object wheelObject;
};

}  // namespace seabed::testing
