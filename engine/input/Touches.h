// Internal: the fingers on the screen, changed only when the frame starts.
#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace sb::input::detail {

// A finger shows Began for its first frame, then Moved or Stationary each frame,
// then Ended (or Canceled) for one frame, and is gone the frame after. Feeds for a
// finger that already began or ended this frame wait for the next latch, so a tap
// fed within one frame is still seen going down and coming up.
class TouchSet {
 public:
  void feed(int id, TouchPhase phase, Vec2 pixels) { queue_.push_back({id, phase, pixels}); }
  void latch();
  const std::vector<Touch>& touches() const { return touches_; }
  void clear();

 private:
  struct Event {
    int id;
    TouchPhase phase;
    Vec2 pos;
  };
  Touch* find(int id);

  std::vector<Touch> touches_;  // in the order the fingers went down
  std::vector<Event> queue_;
};

}  // namespace sb::input::detail
