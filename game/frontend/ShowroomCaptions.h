// The showroom's captions beside carselection's own labels: a line under the car's
// name that tells the cars apart (cars 4 and 5 share the name "Mountain Climber"),
// and the price plate, shown only while the price label has a text (a locked car).
// It reads carselection's shown car and label every frame and changes neither.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/frontend/carselection.h"

namespace seabed {

class ShowroomCaptions : public sb::Component {
  SB_COMPONENT(ShowroomCaptions)

 public:
  sb::Ref<carselection> shop;
  sb::Ref<sb::ui::Label> tagline;     // under the name
  std::vector<std::string> taglines;  // one per car, index = the shown car
  sb::Ref<sb::ui::Label> price;       // carselection's carlock_Text
  sb::Object pricePlate;              // holds the price; hidden while it is empty

  void onFrame() override;
};

}  // namespace seabed
