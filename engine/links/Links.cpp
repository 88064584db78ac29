#include "engine/links/Links.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/links/Spawn.h"

#ifdef __EMSCRIPTEN__
// A browser opens links itself, in a new tab that cannot reach the game's page.
// clang-format off
EM_JS(int, seabed_open_link, (const char* link), {
  try {
    window.open(UTF8ToString(link), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on
#else
extern char** environ;
#endif

namespace sb::links {
namespace {

struct OpenerState {
  std::mutex mutex;
  Opener opener;
};

OpenerState& openerState() {
  static OpenerState s;
  return s;
}

bool isControl(char c) {
  // Plain char may be signed, and UTF-8 bytes from 0x80 up would then be negative and pass as
  // control characters.
  auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

// The link as one printable line for the log.
std::string printable(std::string_view link) {
  std::string out;
  for (char c : link) {
    if (isControl(c)) {
      // An escape takes four characters and the terminator, so a newline becomes \x0a.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

const char* resultName(OpenResult r) {
  switch (r) {
    case OpenResult::Opened:
      return "opened";
    case OpenResult::Empty:
      return "empty";
    case OpenResult::Refused:
      return "refused";
    case OpenResult::Failed:
      return "failed";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

std::string schemeOf(std::string_view link) {
  // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
  size_t colon = link.find(':');
  if (colon == std::string_view::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(link[0]))) return "";
  std::string s;
  for (size_t i = 0; i < colon; ++i) {
    auto c = static_cast<unsigned char>(link[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    s += static_cast<char>(std::tolower(c));
  }
  return s;
}

bool isAllowed(std::string_view link) {
  for (char c : link)
    if (isControl(c)) return false;
  std::string s = schemeOf(link);
  return s == "http" || s == "https" || s == "market";
}

OpenResult openUrl(std::string_view link) {
  if (link.empty()) {
    logLine("links: empty link, nothing opened");
    return OpenResult::Empty;
  }
  std::string shown = "\"" + printable(link) + "\"";
  if (!isAllowed(link)) {
    std::string scheme = schemeOf(link);
    bool control = false;
    // isAllowed gives no reason, so the scan is repeated here. Control characters are reported
    // ahead of a scheme problem when a link has both.
    for (char c : link) control = control || isControl(c);
    logLine("links: refused " + shown + ": " +
            (control          ? std::string("it has control characters")
             : scheme.empty() ? std::string("it has no scheme")
                              : "scheme \"" + scheme + "\" is not http, https or market"));
    return OpenResult::Refused;
  }
  Opener opener;
  {
    // Copy under the lock and call after releasing it: the mutex is not recursive, so an opener
    // that called setOpener would otherwise deadlock.
    std::lock_guard lock(openerState().mutex);
    opener = openerState().opener;
  }
  // An installed opener is used even in headless runs; without one, a headless run reports Opened
  // though nothing starts.
  if (!opener && engine::headless()) {
    logLine("links: open " + shown + " (headless run: not launched)");
    return OpenResult::Opened;
  }
  bool ok = opener ? opener(std::string(link)) : desktopOpen(std::string(link));
  logLine((ok ? "links: open " : "links: could not open ") + shown);
  return ok ? OpenResult::Opened : OpenResult::Failed;
}

void setOpener(Opener opener) {
  std::lock_guard lock(openerState().mutex);
  openerState().opener = std::move(opener);
}

#ifdef __EMSCRIPTEN__
// "noopener" makes window.open return null even when the tab opened: only an
// exception (a blocked pop-up throws in some browsers) counts as failure there.
bool desktopOpen(const std::string& link) {
  return seabed_open_link(link.c_str()) != 0;
}
#else
bool desktopOpen(const std::string& link) {
  std::string error;
  pid_t pid = detail::spawnWithArgument("xdg-open", link, &error);
  if (pid < 0) {
    logLine("links: cannot start xdg-open: " + error);
    return false;
  }
  // Reap the opener when it ends, without holding up the game.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

namespace detail {

pid_t spawnWithArgument(const std::string& program, const std::string& arg, std::string* error) {
  // The argument is one element of the vector: no shell ever sees it.
  std::string prog = program, argument = arg;
  // argv needs writable char pointers, hence the local copies, and a null entry to end it.
  std::vector<char*> argv = {prog.data(), argument.data(), nullptr};

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The game's own files (the preference store, the log) stay out of the browser.
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  // A child inherits the calling thread's signal mask, so an empty one is set explicitly.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  // posix_spawnp returns the error code itself, so strerror takes err and not errno.
  int err = posix_spawnp(&pid, prog.c_str(), &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  if (err != 0) {
    if (error) *error = std::strerror(err);
    return -1;
  }
  return pid;
}

}  // namespace detail
#endif
}  // namespace sb::links
