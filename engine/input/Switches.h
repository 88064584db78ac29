// Internal: named on/off controls (keys, mouse and controller buttons, fed
// buttons) that change only when the frame starts.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sb::input::detail {

// Feeds queue up until latch(), which applies them in order. A control changes at
// most once a frame, so a press and release fed in the same frame still show as one
// frame down and the next frame up; the later feed waits for the next latch.
class SwitchSet {
 public:
  void feed(const std::string& name, bool down) { queue_.emplace_back(name, down); }
  void latch();
  bool held(const std::string& name) const { return get(name).held; }
  bool down(const std::string& name) const { return get(name).down; }
  bool up(const std::string& name) const { return get(name).up; }
  void clear();

 private:
  struct State {
    bool held = false, down = false, up = false;
  };
  const State& get(const std::string& name) const;

  std::map<std::string, State> states_;
  std::vector<std::pair<std::string, bool>> queue_;
};

}  // namespace sb::input::detail
