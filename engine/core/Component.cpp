#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sb {

Object Component::object() const {
  if (destroyed_) throw NullReferenceError(className() + " component was destroyed");
  return Object(owner_);
}

void Component::setEnabled(bool on) {
  if (destroyed_) throw NullReferenceError(className() + " component was destroyed");
  World::get().setEnabled(*this, on);
}

void Component::destroy() {
  World::get().markDestroy(*this);
}

bool Component::call(const std::string& name, std::optional<int> arg) {
  const OpInfo* op = classInfo().op(name);
  if (!op) {
    logError("no operation \"" + name + "\" on " + className());
    return false;
  }
  if (op->takesInt && !arg) {
    logError("operation " + className() + "." + name + " needs an integer argument");
    return false;
  }
  if (!op->takesInt && arg) {
    logError("operation " + className() + "." + name + " takes no argument");
    return false;
  }
  // Every operation function takes an int; one without an argument is handed 0.
  int a = arg.value_or(0);
  return runHook(*this, name.c_str(), [&] { op->fn(*this, a); });
}

void Component::invoke(const std::string& op, float delay) {
  // The period of -1 marks a single call, where invokeRepeating passes a real period.
  World::get().addInvoke(*this, op, delay, -1);
}

void Component::invokeRepeating(const std::string& op, float delay, float period) {
  World::get().addInvoke(*this, op, delay, period);
}

void Component::cancelInvoke(const std::string& op) {
  World::get().cancelInvoke(*this, op);
}

bool Component::isInvoking(const std::string& op) const {
  return World::get().isInvoking(*this, op);
}

// Handlers are tried in order, so ScriptError comes first and gets its kind into the log.
bool runHook(const Component& c, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const ScriptError& e) {
    logError("error: " + e.kind() + " in " + c.className() + "." + hook + ": " + e.what());
  } catch (const std::exception& e) {
    logError("error: exception in " + c.className() + "." + hook + ": " + e.what());
  } catch (...) {
    logError("error: unknown exception in " + c.className() + "." + hook);
  }
  return false;
}

}  // namespace sb
