/*
 * Answers ring markers that switch on with a chime and a fading tint, and gathers such markers
 * from an object tree. onStart records each marker's state and onFrame reacts to a change from off
 * to on, so a marker already on at the start stays silent. The chime is synthesised on first use
 * and kept in a static clip for later calls.
 */
#include "game/session/RingFeedback.h"

#include <cmath>
#include <string>

#include "engine/audio/Audio.h"

namespace seabed {

namespace {

// Two bright bell partials, a fifth apart, dying away in a quarter of a second.
sb::audio::AudioClip chime() {
  static sb::audio::AudioClip clip;
  if (clip) return clip;
  const int rate = 44100, n = rate / 4;
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    // The second factor climbs from 0 to 1 over the first 2.5 ms, so the sound does not open with
    // a click.
    const float env = std::exp(-t * 14.0f) * std::min(1.0f, t * 400.0f);
    s[static_cast<size_t>(i)] =
        0.35f * env *
        (std::sin(6.2831853f * 1318.5f * t) + 0.6f * std::sin(6.2831853f * 1975.5f * t));
  }
  clip = sb::audio::makeClip(std::move(s), rate, 1, "ring chime");
  return clip;
}

bool isMarker(const std::string& n) {
  const std::string tail = "Yellow";
  // The length test demands at least one character between the two parts: RingYellow has 10 and is
  // refused, Ring1Yellow has 11 and passes.
  return n.size() > 4 + tail.size() && n.rfind("Ring", 0) == 0 &&
         n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
}

void collect(sb::Object o, std::vector<sb::Object>& out) {
  if (isMarker(o.name())) out.push_back(o);
  for (sb::Object c : o.children()) collect(c, out);
}

}  // namespace

SB_REFLECT(RingFeedback) {
  r.field("markers", &RingFeedback::markers)
      .field("flash", &RingFeedback::flash)
      .field("flashSeconds", &RingFeedback::flashSeconds)
      .field("flashAlpha", &RingFeedback::flashAlpha);
  r.readOnly("passed", [](const RingFeedback& f) { return std::to_string(f.passed()); });
}

std::vector<sb::Object> ringMarkers(sb::Object root) {
  std::vector<sb::Object> out;
  if (root) collect(root, out);
  return out;
}

void RingFeedback::onStart() {
  auto& src = object().add<sb::audio::AudioSource>();
  src.setClip(chime());
  src.setPlayOnAwake(false);
  src.setSpatialBlend(0);
  was_.clear();
  for (const sb::Object& m : markers) was_.push_back(m && m.activeSelf());
}

void RingFeedback::onFrame() {
  for (size_t i = 0; i < markers.size() && i < was_.size(); ++i) {
    const bool on = markers[i] && markers[i].activeSelf();
    if (on && !was_[i] && markers[i].parent().activeInHierarchy()) {
      ++passed_;
      flashLeft_ = flashSeconds;
      if (auto src = object().get<sb::audio::AudioSource>()) src->play();
    }
    // Updated even when the marker's parent was inactive, so a marker that came on unseen does not
    // chime later when the parent appears.
    was_[i] = on;
  }
  if (!flash) return;
  // Unscaled time lets the tint fade out even while the game is frozen.
  flashLeft_ = std::max(0.0f, flashLeft_ - sb::time::unscaledDeltaTime());
  const float a = flashSeconds > 0 ? flashAlpha * flashLeft_ / flashSeconds : 0;
  flash->color.a = a;
  flash.object().setActive(a > 0.001f);
}

}  // namespace seabed
