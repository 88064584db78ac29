// Internal: the scenario lines that feed the player's devices one event at a time,
// the language a recorded run is written in (Recorder), and their reading back.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace sb::scenario::detail {

// Carries out a `feed` line: one raw event of the player's devices, exactly as it
// was fed: `feed mouse BUTTON down|up`, `feed pointer X Y`, `feed wheel STEPS`,
// `feed touch ID PHASE X Y`, `feed tilt X Y Z`, `feed stick AXIS VALUE`, `feed pad
// BUTTON down|up` (t[0] is "feed"). Returns false when t is no `feed` line; throws
// std::invalid_argument with the reason when it is one but is malformed.
bool deviceLine(const std::vector<std::string>& t);

// The line that feeds e again (for the key, button and axis events the ordinary
// `key`, `button` and `axis` lines, which feed exactly too).
std::string lineFor(const input::FeedEvent& e);

// A float written so that reading it back gives the same float.
std::string exactFloat(float v);

}  // namespace sb::scenario::detail
