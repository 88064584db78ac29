// Values in slots addressed by index and generation: the one pool behind the
// world's objects, the audio server's voices and the render resources.
//
// A slot's generation moves on when its value is removed, so a handle (index,
// generation) of a removed value never reaches the value that reuses the slot.
// Generation 0 is never used: a handle with it is the empty handle. Freed slots
// are reused last-freed first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sb {

template <class T>
class SlotPool {
 public:
  struct Handle {
    uint32_t index = 0;
    uint32_t gen = 0;
  };

  // Puts v in a free slot (or a new one) and returns its handle.
  Handle add(T v) {
    uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[i];
    s.value = std::move(v);
    s.live = true;
    return {i, s.gen};
  }
  // The live value of this handle, or null (removed, reused, empty, out of range).
  T* get(uint32_t index, uint32_t gen) {
    if (gen == 0 || index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.live && s.gen == gen ? &s.value : nullptr;
  }
  const T* get(uint32_t index, uint32_t gen) const {
    return const_cast<SlotPool*>(this)->get(index, gen);
  }
  // Removes the value (reset to T{}) and moves the slot's generation on.
  bool remove(uint32_t index, uint32_t gen) {
    if (!get(index, gen)) return false;
    Slot& s = slots_[index];
    s.live = false;
    s.value = T{};
    if (++s.gen == 0) s.gen = 1;
    free_.push_back(index);
    return true;
  }
  // f(index, gen, value) for every live value, in index order.
  template <class F>
  void forEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) f(i, slots_[i].gen, slots_[i].value);
  }
  template <class F>
  void forEach(F&& f) const {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) f(i, slots_[i].gen, slots_[i].value);
  }
  // Removes every value; the slots are reused from index 0 up, each under a new
  // generation (a fresh world hands out the same indices in the same order).
  void clear() {
    for (Slot& s : slots_) {
      if (!s.live) continue;
      s.live = false;
      s.value = T{};
      if (++s.gen == 0) s.gen = 1;
    }
    free_.clear();
    for (uint32_t i = static_cast<uint32_t>(slots_.size()); i-- > 0;) free_.push_back(i);
  }
  std::size_t liveCount() const { return slots_.size() - free_.size(); }
  std::size_t slotCount() const { return slots_.size(); }

 private:
  struct Slot {
    T value{};
    uint32_t gen = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace sb
