// Opening web and store links in the desktop's handler.
//
// http:, https: and store (market:) links are handed to the desktop's opener
// (xdg-open) as one argument of a spawned process, never through a shell, so no
// character of a link can change what is run. An empty link opens nothing; a link
// of any other scheme (file:, javascript:, ...) or one with control characters is
// refused. Each call writes one log line starting "links: ".
//
// Headless runs (the engine's default, and every test) open nothing by default:
// the link is only logged. Tests set a capturing opener instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sb::links {

enum class OpenResult {
  Opened,   // handed to the opener, which took it
  Empty,    // empty link: nothing to open
  Refused,  // scheme not allowed, or control characters in it
  Failed,   // the opener could not be started
};
const char* resultName(OpenResult r);  // "opened", "empty", "refused", "failed"

// Receives an allowed link, unchanged; returns whether it could start opening it.
using Opener = std::function<bool(const std::string& link)>;

// Opens a link as described above.
OpenResult openUrl(std::string_view link);

// The scheme of a link, lower case, without the colon ("" when it has none).
std::string schemeOf(std::string_view link);
// Whether openUrl would hand this link on: http, https or market, no control
// characters.
bool isAllowed(std::string_view link);

// Replaces the opener (empty: back to the default, which is the desktop opener in
// windowed runs and a log-only one in headless runs).
void setOpener(Opener opener);
// The desktop opener: spawns "xdg-open LINK" (posix_spawnp, argument vector) and
// reaps it in the background. False when it cannot be started.
bool desktopOpen(const std::string& link);

}  // namespace sb::links
