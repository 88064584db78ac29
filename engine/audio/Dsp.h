// Internal: small building blocks for the synthesised sounds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sb::audio::dsp {

inline constexpr double kTwoPi = 6.283185307179586;

// A fixed-seed generator (xorshift64*): the same seed gives the same sound on
// every platform, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  float uniform() { return static_cast<float>(next() >> 40) / 16777216.f; }  // [0, 1)
  float bipolar() { return uniform() * 2.f - 1.f; }                          // [-1, 1)

 private:
  uint64_t s_;
};

inline double midiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Band-limited sawtooth step correction (polyBLEP); t is the phase 0..1, dt the
// phase step per sample.
inline float polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.f;
}

// Attack, then hold until `gate` seconds, then an exponential release (time
// constant `release`). t in seconds from the note's start.
inline float envelope(double t, double attack, double gate, double release) {
  if (t < 0) return 0.f;
  if (t < attack) return static_cast<float>(t / attack);
  if (t < gate) return 1.f;
  return static_cast<float>(std::exp(-(t - gate) / release));
}

// Two-pole state-variable filter (Chamberlin form, stable for the frequencies used).
struct Svf {
  float f = 0.1f, q = 1.f, low = 0, band = 0;
  Svf(double hz, double damping, int rate)
      : f(static_cast<float>(2.0 * std::sin(3.141592653589793 * hz / rate))),
        q(static_cast<float>(damping)) {}
  // Returns {low, band, high} in one call: the caller picks.
  void tick(float in, float& lo, float& bp, float& hi) {
    low += f * band;
    hi = in - low - q * band;
    band += f * hi;
    lo = low;
    bp = band;
  }
  float bandpass(float in) {
    float lo, bp, hi;
    tick(in, lo, bp, hi);
    return bp;
  }
  float lowpass(float in) {
    float lo, bp, hi;
    tick(in, lo, bp, hi);
    return lo;
  }
  float highpass(float in) {
    float lo, bp, hi;
    tick(in, lo, bp, hi);
    return hi;
  }
};

// Filters a loop so that it stays seamless: a first pass settles the filter on
// the loop's own end, the second pass keeps the output.
template <class Fn>
void filterLoop(std::vector<float>& x, Fn&& filter) {
  for (float v : x) filter(v);
  for (float& v : x) v = filter(v);
}

// Scales so that the largest sample is `peak`.
inline void normalize(std::vector<float>& x, float peak) {
  float m = 0;
  for (float v : x) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : x) v *= peak / m;
}

}  // namespace sb::audio::dsp
