// Tells the player, beside a showroom's steering buttons, that tilt steering needs
// a motion sensor: shown while the device has reported none (a desktop, where the
// keys steer in the tilt mode), hidden once it has.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class TiltNote : public sb::Component {
  SB_COMPONENT(TiltNote)

 public:
  sb::Object note;  // the line to show

  void onFrame() override;
};

}  // namespace seabed
