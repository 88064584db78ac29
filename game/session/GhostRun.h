// A ghost: the pose of a car over one run of a level, sampled at a fixed rate of
// the level's clock and quantised, so that it plays back the same whatever the
// frame times, the device or a later version's physics. It is not a replay of
// the inputs: nothing is simulated again.
//
// A sample holds the body's position (millimetres), its rotation (a unit
// quaternion in 1/32767ths), the front wheels' steering (hundredths of a degree)
// and the front and rear wheels' speed (rpm): 26 bytes. Samples are taken every
// `interval` seconds from the start (0.1 s), and one more at the clear itself;
// a run too long for the budget of kMaxBytes keeps every other sample and
// doubles the interval, as often as it must.
//
// Stored form (format kFormat, little-endian): interval in ms (u16), car (u8),
// 0 (u8), the course's fingerprint (u32), the clear time in ms (u32), the sample
// count (u32), the samples, then a CRC-32 of everything before it (u32).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace seabed {

// Where a ghost stands at one moment of the level's clock.
struct GhostPose {
  sb::Vec3 position;
  sb::Quat rotation;
  float steer = 0;      // degrees, front wheels, positive to the right
  float frontSpin = 0;  // degrees the front wheels have turned since the start
  float rearSpin = 0;   // and the rear ones
};

// What the recorder reads off the car at one moment.
struct GhostSample {
  sb::Vec3 position;
  sb::Quat rotation;
  float steer = 0;     // degrees
  float frontRpm = 0;  // wheel speeds, turns a minute
  float rearRpm = 0;
};

class GhostRun {
 public:
  static constexpr int32_t kFormat = 1;
  static constexpr size_t kMaxBytes = 64 * 1024;
  static constexpr float kInterval = 0.1f;  // seconds between samples at the start

  int car = 0;               // the index of the car that drove it
  uint32_t course = 0;       // the fingerprint of the course it was driven on
  int32_t timeMs = 0;        // the clear time; 0 while recording
  int32_t intervalMs = 100;  // between samples (doubles on a long run)

  // Recording. `clock` is the level's clock of the sample (seconds). Samples
  // come in order; one is kept whenever the clock has reached the next sample
  // time, and a long run is thinned to stay inside kMaxBytes.
  void record(float clock, const GhostSample& s);
  // The last sample, at the clear: the run is complete.
  void finish(float clock, const GhostSample& s);
  // The time of the next sample the recorder wants (seconds).
  float nextSampleTime() const;

  size_t sampleCount() const { return samples_.size(); }
  float duration() const;  // seconds from the first sample to the last
  float sampleTime(size_t i) const;

  // Where the ghost is at `clock` (seconds), interpolated between the samples:
  // before the first it stands at the first, after the last at the last.
  GhostPose at(float clock) const;

  std::string encode() const;
  // The run in `bytes`, or nothing with `why` set (too short, the wrong size,
  // a failed checksum, values out of range).
  static std::optional<GhostRun> decode(const std::string& bytes, std::string& why);

  // Quantised sample as stored.
  struct Packed {
    int32_t p[3];
    int16_t q[4];
    int16_t steer;  // 0.01 degree
    int16_t frontRpm, rearRpm;
    bool operator==(const Packed&) const = default;
  };
  static constexpr size_t kHeaderBytes = 16;
  static constexpr size_t kSampleBytes = 26;
  static constexpr size_t kMaxSamples = (kMaxBytes - kHeaderBytes - 4) / kSampleBytes;

  const std::vector<Packed>& packed() const { return samples_; }

 private:
  void thin();
  void spins();  // fills spin_ from the samples

  std::vector<Packed> samples_;
  // Degrees each axle has turned by each sample (front, rear), from the speeds.
  std::vector<double> frontSpin_, rearSpin_;
};

// CRC-32 (the common polynomial 0xEDB88320) of the bytes.
uint32_t crc32(const void* data, size_t size);

}  // namespace seabed
