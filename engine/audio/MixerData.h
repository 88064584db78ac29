// Internal: the nodes behind mixer handles.
//
// A node's name, parent and mixer never change after it is made, so the mixing
// thread may walk up the parents while the main thread adds groups; volume and
// mute are atomics for the same reason.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb::audio::detail {

struct GroupNode {
  GroupNode(std::string n, std::shared_ptr<GroupNode> p, uint64_t m)
      : name(std::move(n)), parent(std::move(p)), mixer(m) {}
  const std::string name;
  const std::shared_ptr<GroupNode> parent;
  const uint64_t mixer;  // id of the owning mixer
  std::atomic<float> volume{1.f};
  std::atomic<bool> muted{false};
};

// Gain of the group and its parents; 1 for no group. Any thread.
float effectiveGain(const GroupNode* g);

struct MixerData {
  uint64_t id = 0;
  // Every group in the order made, with the index of its parent (-1 for the root).
  // Main thread only.
  std::vector<std::shared_ptr<GroupNode>> nodes;
  std::vector<int> parentIndex;
};

}  // namespace sb::audio::detail
