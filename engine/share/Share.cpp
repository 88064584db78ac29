#include "engine/share/Share.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <mutex>

#include "engine/core/Log.h"

namespace sb::share {
namespace {

using Statics = std::map<std::string, StaticMethod, std::less<>>;

struct Registry {
  std::mutex mutex;
  std::map<std::string, Statics, std::less<>> classes;
  ShareTarget target;
  std::string clipboard;

  // Runs while the static in registry() is still being built, so addBuiltins must work on the
  // members directly and not call registry().
  Registry() { addBuiltins(); }
  void addBuiltins();
};

Registry& registry() {
  static Registry r;
  return r;
}

// The text as one log line: line feeds and other control characters escaped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the `< 0x20` test. As
    // unsigned they go through unchanged, which keeps UTF-8 text readable; a tab becomes \x09.
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void shareThroughTarget(const std::string& text) {
  // Copied out so that the lock ends before the call: shareToClipboard takes the same mutex, which
  // is not recursive, and would deadlock.
  ShareTarget target;
  {
    std::lock_guard lock(registry().mutex);
    target = registry().target;
  }
  if (target)
    target(text);
  else
    shareToClipboard(text);
}

// Takes no lock, because reset() calls it with the mutex already held.
void Registry::addBuiltins() {
  // One plugin object for the whole run, as the phone's plugin keeps one instance.
  auto plugin = std::make_shared<ObjectDef>();
  plugin->className = std::string(kShareClassName);
  // a[0] relies on PlatformObject::call having compared the argument count with the 1 given here.
  plugin->methods["ShareOnClick"] = {1, [](const Args& a) { shareThroughTarget(a[0]); }};
  Statics statics;
  // The lambda keeps the plugin alive and hands out the same one, so two handles from "instance"
  // compare equal. After reset() a new plugin is built, and older handles still work but no longer
  // equal the new ones.
  statics["instance"] = {0, [plugin](const Args&) { return PlatformObject(plugin); }};
  classes[std::string(kShareClassName)] = std::move(statics);
}

std::string argText(size_t n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

}  // namespace

bool PlatformObject::call(std::string_view method, const Args& args) const {
  std::string where = std::string(def_ ? def_->className : "") + "." + std::string(method);
  if (!def_) {
    logLine("share: call of " + std::string(method) + " on an empty plugin object");
    return false;
  }
  // The methods belong to the object the handle shares, not to the registry, so no lock is needed
  // and the handle outlives a replaced class.
  auto it = def_->methods.find(method);
  if (it == def_->methods.end()) {
    logLine("share: no method " + where);
    return false;
  }
  if (static_cast<size_t>(it->second.argCount) != args.size()) {
    logLine("share: " + where + " takes " + argText(static_cast<size_t>(it->second.argCount)) +
            ", not " + std::to_string(args.size()));
    return false;
  }
  try {
    it->second.fn(args);
  } catch (const std::exception& e) {
    logLine("share: error in " + where + ": " + e.what());
    return false;
  }
  return true;
}

PlatformClass PlatformClass::find(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.classes.find(name) == r.classes.end()) {
    logLine("share: no platform class \"" + std::string(name) + "\"");
    return {};
  }
  // The handle keeps just the name. callStatic looks the class up again, so it sees a later
  // replacement, and fails if the class has gone since.
  return PlatformClass(std::string(name));
}

PlatformObject PlatformClass::callStatic(std::string_view method, const Args& args) const {
  std::string where = name_ + "." + std::string(method);
  StaticMethod m;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto cls = r.classes.find(name_);
    if (cls == r.classes.end()) {
      logLine("share: static call " + where + " on " +
              (name_.empty() ? "an empty class handle" : "an unregistered class"));
      return {};
    }
    auto it = cls->second.find(method);
    if (it == cls->second.end()) {
      logLine("share: no static method " + where);
      return {};
    }
    // A copy, because the entry may be replaced or cleared as soon as the lock is released.
    m = it->second;
  }
  if (static_cast<size_t>(m.argCount) != args.size()) {
    logLine("share: " + where + " takes " + argText(static_cast<size_t>(m.argCount)) + ", not " +
            std::to_string(args.size()));
    return {};
  }
  try {
    return m.fn(args);
  } catch (const std::exception& e) {
    logLine("share: error in " + where + ": " + e.what());
    return {};
  }
}

void registerClass(const std::string& name, Statics statics) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Replaces the whole set of static methods; nothing is merged with an earlier class of that
  // name.
  r.classes[name] = std::move(statics);
}

void setShareTarget(ShareTarget target) {
  std::lock_guard lock(registry().mutex);
  registry().target = std::move(target);
}

void shareToClipboard(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    // Zero is success in SDL. The in-process clipboard is left alone then, so clipboardText()
    // still returns whatever it held before.
    if (SDL_SetClipboardText(text.c_str()) == 0) {
      logLine("share: " + quoted(text) + " put on the clipboard");
      return;
    }
    // Read straight after the failure, before another SDL call can change the message.
    std::string why = SDL_GetError();
    {
      std::lock_guard lock(registry().mutex);
      registry().clipboard = text;
    }
    logLine("share: " + quoted(text) +
            " kept in the game's clipboard (the window's failed: " + why + ")");
    return;
  }
  {
    std::lock_guard lock(registry().mutex);
    registry().clipboard = text;
  }
  logLine("share: " + quoted(text) + " kept in the game's clipboard (no window)");
}

// Also returns text that the window's clipboard refused, not just text shared without a window.
std::string clipboardText() {
  std::lock_guard lock(registry().mutex);
  return registry().clipboard;
}

void reset() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The built-ins are cleared too and added anew, which undoes a registerClass that had replaced
  // one.
  r.classes.clear();
  r.addBuiltins();
  r.target = nullptr;
  r.clipboard.clear();
}

SB_AREA_RESET(share, reset);

}  // namespace sb::share
