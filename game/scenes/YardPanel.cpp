#include "game/scenes/YardPanel.h"

#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT(YardPanel) {
  r.field("panel", &YardPanel::panel)
      .field("badge", &YardPanel::badge)
      .field("absButton", &YardPanel::absButton)
      .field("awdButton", &YardPanel::awdButton)
      .field("nameLabel", &YardPanel::nameLabel);
}

namespace {

// 0 front, 1 rear, 2 all wheels: by which axles are powered.
int driveType(const CarController& c) {
  // Integer halves: of three axles only index 0 is front. No powered axle at all gives 1.
  const auto& a = c.axleInfos;
  bool front = false, rear = false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].motor) (i < a.size() / 2 ? front : rear) = true;
  return front && rear ? 2 : (front ? 0 : 1);
}

}  // namespace

void YardPanel::onFrame() {
  sb::Object v = panel->shownVehicle();
  auto c = v.alive() ? v.get<CarController>() : sb::Ref<CarController>();
  if (!c) return;
  absButton->text = c->abs ? "ABS: ON" : "ABS: OFF";
  // The torque split between the powered axles, not which axles are powered
  // (the drive badge says that).
  awdButton->text = c->awd ? "SPLIT: ON" : "SPLIT: OFF";
  nameLabel->text = v.name();
  std::string drive = v.name() + ":";
  for (const auto& a : c->axleInfos) drive += a.motor ? "1" : "0";
  if (drive != lastDrive_) badge->wheel_type = driveType(*c);
  lastDrive_ = drive;
}

}  // namespace seabed
