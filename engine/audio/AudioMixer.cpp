/*
 * Builds trees of named mixer groups and works out their paths, lookups and gains. A mixer holds
 * its nodes in a flat list, root first, beside a list of parent indices, and each node also points
 * up at its parent. Paths and gains climb those pointers, while groups() goes down through the
 * indices. Nodes hold no link to their children, so a group handle keeps its ancestors alive but
 * not its siblings.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/MixerData.h"
#include "engine/core/Log.h"

namespace sb::audio {
namespace {

const std::string kNoName;

uint64_t nextMixerId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// NaN is tested first because std::clamp would hand it back unchanged.
float clampVolume(float v) {
  return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

bool pathMatches(const std::string& path, const std::string& sub) {
  if (sub.empty() || sub.size() > path.size()) return false;
  if (path.compare(path.size() - sub.size(), sub.size(), sub) != 0) return false;
  // The equal-size test comes first, since the index would otherwise wrap below zero. For
  // "Master/SFX" and "FX" it looks at index 10 - 2 - 1 = 7, an "S" and not a slash, so a partial
  // name does not match.
  return sub.size() == path.size() || path[path.size() - sub.size() - 1] == '/';
}

}  // namespace

namespace detail {
float effectiveGain(const GroupNode* g) {
  // With no group the loop never runs and the gain stays 1, so an unrouted source is heard in
  // full; MixerGroup::effectiveVolume() answers 0 for none instead. Volumes of 0.5 on a group and
  // 0.5 on its parent give 0.25.
  float gain = 1.f;
  for (; g; g = g->parent.get()) {
    if (g->muted.load(std::memory_order_relaxed)) return 0.f;
    gain *= g->volume.load(std::memory_order_relaxed);
  }
  return gain;
}
}  // namespace detail

const std::string& MixerGroup::name() const {
  return node_ ? node_->name : kNoName;
}

std::string MixerGroup::path() const {
  std::string p;
  for (const detail::GroupNode* g = node_.get(); g; g = g->parent.get())
    p = p.empty() ? g->name : g->name + "/" + p;
  return p;
}

MixerGroup MixerGroup::parent() const {
  return node_ ? MixerGroup(node_->parent) : MixerGroup();
}
float MixerGroup::volume() const {
  return node_ ? node_->volume.load() : 0.f;
}
void MixerGroup::setVolume(float v) {
  if (node_) node_->volume = clampVolume(v);
}
bool MixerGroup::muted() const {
  return node_ && node_->muted.load();
}
void MixerGroup::setMuted(bool m) {
  if (node_) node_->muted = m;
}
float MixerGroup::effectiveVolume() const {
  return node_ ? detail::effectiveGain(node_.get()) : 0.f;
}

AudioMixer AudioMixer::create(const std::string& rootName) {
  AudioMixer m;
  m.data_ = std::make_shared<detail::MixerData>();
  m.data_->id = nextMixerId();
  std::string name =
      rootName.empty() || rootName.find('/') != std::string::npos ? "Master" : rootName;
  if (name != rootName)
    logLine("audio: mixer root name \"" + rootName + "\" is not a group name; using \"Master\"");
  m.data_->nodes.push_back(std::make_shared<detail::GroupNode>(name, nullptr, m.data_->id));
  // No node has index -1, so groups() never meets the root as a child.
  m.data_->parentIndex.push_back(-1);
  return m;
}

MixerGroup AudioMixer::root() const {
  return data_ ? MixerGroup(data_->nodes.front()) : MixerGroup();
}

MixerGroup AudioMixer::addGroup(const std::string& name, MixerGroup parent) {
  if (!data_) {
    logLine("audio: cannot add group \"" + name + "\": no mixer");
    return {};
  }
  if (name.empty() || name.find('/') != std::string::npos) {
    logLine("audio: cannot add group \"" + name +
            "\": a group name is not empty and holds no \"/\"");
    return {};
  }
  if (!parent) parent = root();
  // Looks for the node itself, not its name, so a group of the same name in another mixer is not
  // taken for a parent.
  auto it = std::find(data_->nodes.begin(), data_->nodes.end(), parent.node());
  if (it == data_->nodes.end()) {
    logLine("audio: cannot add group \"" + name + "\": parent " + parent.path() +
            " is in another mixer");
    return {};
  }
  // The index is taken before nodes grows, because push_back can invalidate the iterator. Both
  // lists must grow together: entry i of each describes the same group.
  data_->parentIndex.push_back(static_cast<int>(it - data_->nodes.begin()));
  data_->nodes.push_back(std::make_shared<detail::GroupNode>(name, parent.node(), data_->id));
  return MixerGroup(data_->nodes.back());
}

std::vector<MixerGroup> AudioMixer::groups() const {
  std::vector<MixerGroup> out;
  if (!data_) return out;
  // Depth first from the root; children are found in the order they were added.
  std::function<void(int)> visit = [&](int i) {
    out.push_back(MixerGroup(data_->nodes[static_cast<size_t>(i)]));
    // A parent is added before its children, so a child's index is higher than its parent's and
    // the recursion ends.
    for (size_t c = 0; c < data_->parentIndex.size(); ++c)
      if (data_->parentIndex[c] == i) visit(static_cast<int>(c));
  };
  visit(0);
  return out;
}

std::vector<MixerGroup> AudioMixer::findMatchingGroups(const std::string& subPath) const {
  std::vector<MixerGroup> out;
  for (auto& g : groups())
    if (pathMatches(g.path(), subPath)) out.push_back(g);
  return out;
}

MixerGroup AudioMixer::findGroup(const std::string& subPath) const {
  auto all = findMatchingGroups(subPath);
  return all.empty() ? MixerGroup() : all.front();
}

}  // namespace sb::audio
