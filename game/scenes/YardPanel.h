// The vehicle yard's own touches to the demo panel: the toggles read the shown
// vehicle's state ("ABS: ON"), the name of the vehicle stands over the meter, and
// the drive badge shows the vehicle's drive (front, rear or all wheels) whenever
// the vehicle or its powered axles change.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/vehicle/Car_Props.h"
#include "game/vehicle/GUIController.h"

namespace seabed {

class YardPanel : public sb::Component {
  SB_COMPONENT(YardPanel)

 public:
  sb::Ref<GUIController> panel;
  sb::Ref<Car_Props> badge;
  sb::Ref<sb::ui::Button> absButton;
  sb::Ref<sb::ui::Button> awdButton;
  sb::Ref<sb::ui::Label> nameLabel;

  void onFrame() override;

 private:
  std::string lastDrive_;
};

}  // namespace seabed
