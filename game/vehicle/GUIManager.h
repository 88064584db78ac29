// Cycles through a set of vehicle objects with the left and right arrow keys,
// keeping exactly one of them active (wrapping round at both ends).
#pragma once

#include <cstdint>

#include "engine/core/Core.h"

namespace seabed {

class GUIManager : public sb::Component {
  SB_COMPONENT(GUIManager)

 public:
  sb::Array<sb::Object> bikes;

  void onStart() override;
  void onFrame() override;
  // Deactivates every object of bikes, then activates the one at index.
  void SetBike(int index);
  int current() const { return curBikeNo; }

 private:
  int32_t curBikeNo = 0;
};

}  // namespace seabed
