// The game's sound effects. Loops are built from whole periods of every tone in
// them and filtered with filterLoop, so they repeat without a click.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "engine/audio/Dsp.h"
#include "engine/audio/Synth.h"

namespace sb::audio::synth {
namespace {

size_t framesOf(double seconds) {
  return static_cast<size_t>(seconds * kRate);
}
double timeOf(size_t i) {
  return static_cast<double>(i) / kRate;
}

AudioClip renderClick() {
  std::vector<float> x(framesOf(0.06));
  dsp::Rng rng(31);
  for (size_t i = 0; i < x.size(); ++i) {
    double t = timeOf(i);
    double tone = std::sin(dsp::kTwoPi * 2100 * t) * std::exp(-t * 120) +
                  0.5 * std::sin(dsp::kTwoPi * 1250 * t) * std::exp(-t * 70);
    double tick = t < 0.002 ? rng.bipolar() * (1 - t / 0.002) : 0;
    x[i] = static_cast<float>((tone + 0.6 * tick) * std::min(1.0, t / 0.0005));
  }
  dsp::normalize(x, 0.7f);
  return makeClip(std::move(x), kRate, 1, "click");
}

AudioClip renderEngine() {
  constexpr double f0 = 60;             // 735 frames per firing at 44100 Hz
  std::vector<float> x(framesOf(0.5));  // 30 firings, 15 rumble periods
  dsp::Rng rng(4242);
  std::array<double, 24> phase{};
  for (double& p : phase) p = rng.uniform() * dsp::kTwoPi;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = timeOf(i);
    double v = 0;
    for (int k = 1; k <= 24; ++k) {
      // Falling harmonics with two broad resonances, like an intake and an exhaust.
      double a = std::pow(k, -0.7) * (1 + 1.2 * std::exp(-std::pow((k - 7) / 2.5, 2)) +
                                      0.6 * std::exp(-std::pow((k - 17) / 3.0, 2)));
      v += a * std::sin(dsp::kTwoPi * f0 * k * t + phase[static_cast<size_t>(k - 1)]);
    }
    // Every other firing a little stronger: the half-order beat of a real engine.
    v *= 1 + 0.25 * std::sin(dsp::kTwoPi * f0 / 2 * t);
    x[i] = static_cast<float>(v);
  }
  // Combustion roughness: noise shaped by the firing cycle.
  std::vector<float> noise(x.size());
  for (float& n : noise) n = rng.bipolar();
  dsp::Svf bp(900, 0.8, kRate);
  dsp::filterLoop(noise, [&](float v) { return bp.bandpass(v); });
  for (size_t i = 0; i < x.size(); ++i) {
    double cycle = std::fmod(timeOf(i) * f0, 1.0);
    x[i] += noise[i] * static_cast<float>(1.5 * std::exp(-cycle * 6));
  }
  dsp::normalize(x, 1.f);
  for (float& v : x) v = std::tanh(1.6f * v) * 0.75f;
  return makeClip(std::move(x), kRate, 1, "engine");
}

AudioClip renderImpact(float strength, int variant, std::string name) {
  dsp::Rng rng(0x1A2B + static_cast<uint64_t>(static_cast<uint32_t>(variant)) * 7919 +
               static_cast<uint64_t>(strength * 1000));
  double decay = 0.06 + 0.18 * strength + 0.03 * rng.uniform();
  double length = std::min(2.0, 6 * decay + 0.1);  // six time constants: below -50 dB
  std::vector<float> x(framesOf(length));
  dsp::Svf lp(900 + 3500 * strength + 600 * rng.uniform(), 0.6, kRate);
  double thumpHz = 45 + 20 * rng.uniform();
  double thumpPhase = 0;
  // A struck panel: a few inharmonic partials, only in strong hits.
  std::array<double, 3> ring{480 + 120 * rng.uniform(), 1310 + 200 * rng.uniform(),
                             2270 + 300 * rng.uniform()};
  double ringLevel = std::max(0.0, strength - 0.5) * 0.8;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = timeOf(i);
    double attack = std::min(1.0, t / 0.001);
    double noise = lp.lowpass(rng.bipolar()) * std::exp(-t / decay);
    thumpPhase += dsp::kTwoPi * (thumpHz + 100 * std::exp(-t * 25)) / kRate;
    double thump = std::sin(thumpPhase) * std::exp(-t / (0.08 + 0.1 * strength));
    double metal = 0;
    for (size_t k = 0; k < ring.size(); ++k)
      metal +=
          std::sin(dsp::kTwoPi * ring[k] * t) * std::exp(-t * (9 + 5 * static_cast<double>(k)));
    x[i] = static_cast<float>(attack * (1.4 * noise + 0.8 * thump + ringLevel * metal / 3));
  }
  // Strong hits are louder takes, not only longer ones.
  dsp::normalize(x, 0.5f + 0.45f * strength);
  return makeClip(std::move(x), kRate, 1, std::move(name));
}

AudioClip renderSkid() {
  std::vector<float> x(framesOf(1.0));
  dsp::Rng rng(777);
  for (float& v : x) v = rng.bipolar();
  dsp::Svf bp(1100, 0.35, kRate);
  dsp::filterLoop(x, [&](float v) { return bp.bandpass(v); });
  dsp::normalize(x, 1.f);
  for (size_t i = 0; i < x.size(); ++i) {
    double t = timeOf(i);
    // A squeal at 900 Hz wavering by +-15 Hz twice a second (whole cycles per loop).
    double ph = dsp::kTwoPi * 900 * t + 15.0 / 2 * std::sin(dsp::kTwoPi * 2 * t);
    double squeal = std::sin(ph) + 0.35 * std::sin(2 * ph);
    double swell = 0.75 + 0.25 * std::sin(dsp::kTwoPi * 3 * t);
    x[i] = static_cast<float>((0.55 * x[i] + 0.35 * squeal) * swell);
  }
  dsp::normalize(x, 0.7f);
  return makeClip(std::move(x), kRate, 1, "skid");
}

AudioClip renderTurbine() {
  std::vector<float> x(framesOf(1.0));
  dsp::Rng rng(9001);
  std::vector<float> air(x.size());
  for (float& v : air) v = rng.bipolar();
  dsp::Svf hp(4000, 0.7, kRate);
  dsp::filterLoop(air, [&](float v) { return hp.highpass(v); });
  for (size_t i = 0; i < x.size(); ++i) {
    double t = timeOf(i);
    double ph = dsp::kTwoPi * 1800 * t + 2.0 * std::sin(dsp::kTwoPi * 3 * t);
    double whine = std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.12 * std::sin(3 * ph);
    x[i] = static_cast<float>(whine + 0.15 * air[i]);
  }
  dsp::normalize(x, 0.7f);
  return makeClip(std::move(x), kRate, 1, "turbine");
}

int roundToPercent(float v) {
  return static_cast<int>(std::lround(v * 100));
}

template <class Fn>
AudioClip cached(const std::string& key, Fn&& make) {
  static std::mutex m;
  static std::map<std::string, AudioClip> clips;
  {
    std::lock_guard lock(m);
    if (auto it = clips.find(key); it != clips.end()) return it->second;
  }
  AudioClip c = make();
  std::lock_guard lock(m);
  return clips.emplace(key, std::move(c)).first->second;
}

}  // namespace

AudioClip buttonClick() {
  return cached("click", renderClick);
}
AudioClip engineLoop() {
  return cached("engine", renderEngine);
}
AudioClip skidLoop() {
  return cached("skid", renderSkid);
}
AudioClip turbineLoop() {
  return cached("turbine", renderTurbine);
}

AudioClip impact(float strength, int variant) {
  strength = std::isnan(strength) ? 0.f : std::clamp(strength, 0.f, 1.f);
  // Strengths a hundredth apart sound the same; keeping them apart would only fill the cache.
  strength = static_cast<float>(roundToPercent(strength)) / 100;
  std::string name =
      "impact " + std::to_string(roundToPercent(strength)) + "% #" + std::to_string(variant);
  return cached(name, [&] { return renderImpact(strength, variant, name); });
}

}  // namespace sb::audio::synth
