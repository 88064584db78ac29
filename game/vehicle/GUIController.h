// The demo panel of the vehicle yard. Every frame it follows the vehicle the
// orbit camera looks at and shows its speed (km/h or mph), its gear and its engine
// speed on a needle, and keeps one button per axle that switches the axle between
// powered and passive (the last powered axle stays powered). Its operations also
// flip the anti-lock rule and the speed-sensitive split, and reload the scene.
//
// The speed and gear labels show the previous frame's values (they are written
// before the new ones are read), and the speed shown is the controller's m/s x 3.
// The axle buttons are rebuilt one frame after the camera's target changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class CarController;

class GUIController : public sb::Component {
  SB_COMPONENT(GUIController)

 public:
  GUIController();

  sb::Object rpmNeedle;  // turned about its z axis
  sb::Ref<sb::ui::Label> unitUI;
  sb::Ref<sb::ui::Label> speedUI;
  sb::Ref<sb::ui::Label> gearUI;
  float maxRpm = 10000;                    // engine speed at full needle travel
  float maxRpmAngle = 315;                 // needle angle at maxRpm, degrees
  float zeroRpmAngle = 225;                // needle angle at 0 rpm
  bool isMetric = true;                    // km/h; false: mph
  sb::Object transaxleButtonPrefab;        // a button with a label among its children
  sb::Object canvas;                       // where the axle buttons go
  sb::Array<sb::Object> transaxleButtons;  // element i belongs to axle i

  void onStart() override;
  void onFrame() override;

  void InitButtons();
  void ToggleAxle(int nr);
  void ToggleAbs(int toggle);  // flips abs whatever toggle says
  void ToggleAwd(int toggle);  // flips awd whatever toggle says
  void SetMeter();
  void SetSpeed(float currentSpeed);
  void SetGear(int currentGear);
  void levelReset();

  sb::Object shownVehicle() const { return vehicle; }

 private:
  CarController& controller() const;  // NullReferenceError without one
  static std::string axleLabel(int nr, bool powered);
  sb::Object vehicle;
  sb::Object oldVehicle;
  int32_t speed = 0;
  int32_t gear = 0;
  std::string gearText;
  float rpm = 0;
  float targetRpm = 0;
  std::vector<std::string> gears;  // "R", "N", "1" .. "20"
};

}  // namespace seabed
