// Mixers: trees of named groups with a volume each, that sources send their sound
// through ("Master/SFX/collisions"). A source's level is multiplied by the volume
// of its group and of every group above it.
//
// AudioMixer and MixerGroup are handles; copies name the same mixer or group, and
// a group stays usable for as long as a source or handle holds it. Build mixers
// on the main thread; group volumes may be changed at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb::audio {

namespace detail {
struct GroupNode;
struct MixerData;
}  // namespace detail

class MixerGroup {
 public:
  MixerGroup() = default;  // none: a source with no group goes straight to the listener

  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }
  bool operator==(const MixerGroup& o) const { return node_ == o.node_; }

  const std::string& name() const;  // "" when none
  std::string path() const;         // "Master/SFX/collisions"; "" when none
  MixerGroup parent() const;        // none for the root

  // Linear gain 0..1 (1: as loud as the sources make it). Values outside are
  // clamped, NaN reads as 0.
  float volume() const;
  void setVolume(float v);
  bool muted() const;
  void setMuted(bool m);
  // This group's volume times every parent's; 0 if any of them is muted.
  float effectiveVolume() const;

  const std::shared_ptr<detail::GroupNode>& node() const { return node_; }

 private:
  friend class AudioMixer;
  explicit MixerGroup(std::shared_ptr<detail::GroupNode> n) : node_(std::move(n)) {}
  std::shared_ptr<detail::GroupNode> node_;
};

class AudioMixer {
 public:
  AudioMixer() = default;  // none
  // A new mixer holding only its root group.
  static AudioMixer create(const std::string& rootName = "Master");

  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  bool operator==(const AudioMixer& o) const { return data_ == o.data_; }

  MixerGroup root() const;
  // Adds a child group (under the root when parent is none). A name that is
  // empty or holds "/", or a parent from another mixer, gives none and one log line.
  MixerGroup addGroup(const std::string& name, MixerGroup parent = {});
  // Every group, parents before children, siblings in the order they were added.
  std::vector<MixerGroup> groups() const;
  // Groups whose path matches subPath, in the order of groups(). A group matches
  // when its path equals subPath or ends with "/" + subPath, so "collisions",
  // "SFX/collisions" and "Master/SFX/collisions" all find Master/SFX/collisions,
  // while "isions" finds nothing. An empty subPath matches nothing.
  std::vector<MixerGroup> findMatchingGroups(const std::string& subPath) const;
  // The first of findMatchingGroups, or none.
  MixerGroup findGroup(const std::string& subPath) const;

 private:
  std::shared_ptr<detail::MixerData> data_;
};

}  // namespace sb::audio
