/*
 * Applies queued on/off feeds once per frame, postponing a control's second change so that no edge
 * is lost. Press, release, press queued together show as down, up, down over three latches.
 */
#include "engine/input/Switches.h"

#include <algorithm>

namespace sb::input::detail {

void SwitchSet::latch() {
  for (auto& [name, s] : states_) s.down = s.up = false;
  std::vector<std::pair<std::string, bool>> waiting;
  std::vector<std::string> blocked;  // controls with a feed waiting: later ones wait too
  for (auto& [name, on] : queue_) {
    if (std::find(blocked.begin(), blocked.end(), name) != blocked.end()) {
      waiting.emplace_back(name, on);
      continue;
    }
    State& s = states_[name];
    // Repeating the current state makes no edge and blocks nothing.
    if (s.held == on) continue;
    if (s.down || s.up) {
      blocked.push_back(name);
      waiting.emplace_back(name, on);
      continue;
    }
    s.held = on;
    s.down = on;
    s.up = !on;
  }
  queue_ = std::move(waiting);
}

void SwitchSet::clear() {
  states_.clear();
  queue_.clear();
}

// Unknown names share one all-off state, so reading never adds an entry.
const SwitchSet::State& SwitchSet::get(const std::string& name) const {
  static const State none;
  auto it = states_.find(name);
  return it == states_.end() ? none : it->second;
}

}  // namespace sb::input::detail
