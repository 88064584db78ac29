// Internal: the scenario lines that feed the player's devices one event at a time,
// the language a recorded run is written in (Recorder), and their reading back.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace sb::scenario::detail {

// Carries out a device line: `mouse BUTTON down|up`, `pointer X Y`, `wheel STEPS`,
// `touch ID PHASE X Y`, `tilt X Y Z`, `stick AXIS VALUE`, `pad BUTTON down|up`.
// Returns false when t is none of them; throws std::invalid_argument with the
// reason when it is one but is malformed.
bool deviceLine(const std::vector<std::string>& t);

// The line that feeds e again (for the key, button and axis events the existing
// `key`, `button` and `axis` lines).
std::string lineFor(const input::FeedEvent& e);

// A float written so that reading it back gives the same float.
std::string exactFloat(float v);

}  // namespace sb::scenario::detail
