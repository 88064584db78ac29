#include "engine/input/Touches.h"

#include <algorithm>

namespace sb::input::detail {
namespace {

bool over(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

Touch* TouchSet::find(int id) {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void TouchSet::latch() {
  std::erase_if(touches_, [](const Touch& t) { return over(t.phase); });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<Event> waiting;
  std::vector<int> blocked;
  auto wait = [&](const Event& e) {
    waiting.push_back(e);
    if (std::find(blocked.begin(), blocked.end(), e.id) == blocked.end()) blocked.push_back(e.id);
  };
  for (const Event& e : queue_) {
    if (std::find(blocked.begin(), blocked.end(), e.id) != blocked.end()) {
      waiting.push_back(e);
      continue;
    }
    Touch* t = find(e.id);
    if (!over(e.phase)) {
      if (!t) {
        // A move of a finger we never saw go down (it was down before the window
        // had focus) starts it.
        touches_.push_back({e.id, TouchPhase::Began, e.pos, {}});
        continue;
      }
      if (over(t->phase)) {  // the same id again after lifting: a new touch, next frame
        wait(e);
        continue;
      }
      if (t->phase != TouchPhase::Began) {
        t->deltaPosition += e.pos - t->position;
        if (e.phase == TouchPhase::Moved) t->phase = TouchPhase::Moved;
      }
      t->position = e.pos;
      continue;
    }
    if (!t) continue;  // lifting a finger that is not down
    if (t->phase == TouchPhase::Began || over(t->phase)) {
      wait(e);
      continue;
    }
    t->deltaPosition += e.pos - t->position;
    t->position = e.pos;
    t->phase = e.phase;
  }
  queue_ = std::move(waiting);
}

void TouchSet::clear() {
  touches_.clear();
  queue_.clear();
}

}  // namespace sb::input::detail
