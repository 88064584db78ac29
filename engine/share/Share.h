// The sharing plugin, reached the way the phone's plugins are: a platform class
// looked up by name, its static methods, and methods of the objects they return,
// all called by name with text arguments.
//
// Built in: the class "com.myplugin.test.ShareClass", whose static method
// "instance" returns the plugin object, whose "ShareOnClick" takes one text and
// offers it for sharing. On a desktop that puts the text on the clipboard (the
// window's, when there is one; otherwise the game's own in-process clipboard) and
// writes one log line starting "share: ". Tests set a capturing share target.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sb::share {

using Args = std::vector<std::string>;

struct Method {
  int argCount = 0;
  std::function<void(const Args&)> fn;
};

struct ObjectDef {
  std::string className;
  std::map<std::string, Method, std::less<>> methods;
};

// A plugin object; the empty handle is none. Copies refer to the same object.
class PlatformObject {
 public:
  PlatformObject() = default;
  explicit PlatformObject(std::shared_ptr<const ObjectDef> def) : def_(std::move(def)) {}
  bool valid() const { return def_ != nullptr; }
  // Calls a method by name. An empty handle, an unknown method or a wrong number of
  // arguments writes one log line and returns false; so does a method that throws.
  bool call(std::string_view method, const Args& args = {}) const;
  bool operator==(const PlatformObject& o) const { return def_ == o.def_; }

 private:
  std::shared_ptr<const ObjectDef> def_;
};

struct StaticMethod {
  int argCount = 0;
  std::function<PlatformObject(const Args&)> fn;
};

// A registered platform class, by name; the empty handle is none.
class PlatformClass {
 public:
  PlatformClass() = default;
  // The class registered under this name; empty, with one log line, when none is.
  static PlatformClass find(std::string_view name);
  bool valid() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  // Calls a static method by name; the empty object, with one log line, when the
  // class or the method is unknown or the arguments do not fit.
  PlatformObject callStatic(std::string_view method, const Args& args = {}) const;

 private:
  explicit PlatformClass(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

// Adds or replaces a class (plugins, tests).
void registerClass(const std::string& name,
                   std::map<std::string, StaticMethod, std::less<>> statics);

inline constexpr std::string_view kShareClassName = "com.myplugin.test.ShareClass";

// Where "ShareOnClick" sends its text. Empty: the desktop clipboard (shareToClipboard).
using ShareTarget = std::function<void(const std::string& text)>;
void setShareTarget(ShareTarget target);
// The desktop share: the window's clipboard when SDL video is up, else the
// in-process clipboard; one log line either way.
void shareToClipboard(const std::string& text);
// The in-process clipboard: the last text shared while there was no window.
std::string clipboardText();

// Back to the built-in classes, the desktop target and an empty clipboard.
void reset();

}  // namespace sb::share
