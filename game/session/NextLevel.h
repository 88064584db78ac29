// The clear panel's way on: while the level after the one stored under `levelKey`
// exists and is open, `button` shows; `advance` stores that level, and the
// button's next actions restart the gameplay scene on it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Core.h"

namespace seabed {

class NextLevel : public sb::Component {
  SB_COMPONENT(NextLevel)

 public:
  std::string levelKey;    // "levelnum" (first set) or "level_num" (second set)
  int32_t levelCount = 0;  // levels in the set
  sb::Object button;       // the NEXT button, shown only while there is a next level

  // The level after the stored one: it exists and the frontier has reached it.
  bool open() const;
  // Stores the next level when it is open; otherwise changes nothing.
  void advance();

  void onFrame() override;
};

}  // namespace seabed
