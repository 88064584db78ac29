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

// `s` as one token of a scenario line that reads back as exactly `s`: as it is
// when it holds only printable characters that mean nothing to the reader, else
// quoted, with every quote, backslash and control character (a line break, a
// vertical tab, anything that could end the line or the token) escaped.
std::string token(const std::string& s);
// Always quoted, escaped as token() escapes.
std::string quoted(const std::string& s);
// Reads the escape after a backslash at line[i] inside a quoted token (\", \\,
// \n, \r, \t, \v, \f, \xHH; any other character stands for itself), appends what
// it stands for to `out` and returns the index after it.
size_t unescape(const std::string& line, size_t i, std::string& out);

}  // namespace sb::scenario::detail
