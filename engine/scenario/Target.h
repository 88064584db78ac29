// Internal: resolving TARGET and TARGET.FIELD references of scenario lines.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace sb::scenario {

// A component found by a TARGET, or an error text.
struct TargetRef {
  std::shared_ptr<Component> comp;
  std::string error;
};

// `Type`, `Type#N` or `PATH:Type`.
TargetRef resolveTarget(const std::string& target);

// A registered field (or element of an array field) of a resolved component, or
// a field of a record the component holds (`FIELD.FIELD`, `FIELD[N].FIELD`).
struct FieldRef {
  std::shared_ptr<Component> comp;
  const FieldInfo* field = nullptr;       // the component's own field...
  const RecordField* recField = nullptr;  // ...or a field of the record at `rec`
  void* rec = nullptr;
  int index = -1;           // element for `FIELD[N]`, -1 for the whole field
  bool selfObject = false;  // the pseudo-field `object`: the component's own object
  std::string error;

  std::string text() const;
  Object object() const;                         // the object held (or own object)
  std::shared_ptr<Component> component() const;  // the component held, if any
  bool set(const std::string& value) const;      // false: not settable or does not fit
  bool holdsObjects() const;
};

// Splits "TARGET.REST" at the dot that ends the target.
bool splitTargetDot(const std::string& s, std::string& target, std::string& rest);
FieldRef resolveField(const std::string& targetDotField);

}  // namespace sb::scenario
