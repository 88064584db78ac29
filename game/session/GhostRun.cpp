#include "game/session/GhostRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace seabed {

namespace {

using sb::Quat;
using sb::Vec3;

constexpr float kRpmToDegrees = 6.0f;  // degrees a second per turn a minute

int16_t to16(float v, float scale) {
  return static_cast<int16_t>(std::clamp(std::lround(v * scale), -32767L, 32767L));
}

int32_t to32(float v, float scale) {
  const double d = std::clamp(static_cast<double>(v) * scale, -2147483647.0, 2147483647.0);
  return static_cast<int32_t>(std::llround(d));
}

GhostRun::Packed pack(const GhostSample& s) {
  GhostRun::Packed p{};
  p.p[0] = to32(s.position.x, 1000);
  p.p[1] = to32(s.position.y, 1000);
  p.p[2] = to32(s.position.z, 1000);
  Quat q = s.rotation.normalized();
  if (q.w < 0) q = Quat(-q.x, -q.y, -q.z, -q.w);  // one sign for the same rotation
  p.q[0] = to16(q.x, 32767);
  p.q[1] = to16(q.y, 32767);
  p.q[2] = to16(q.z, 32767);
  p.q[3] = to16(q.w, 32767);
  p.steer = to16(s.steer, 100);
  p.frontRpm = to16(s.frontRpm, 1);
  p.rearRpm = to16(s.rearRpm, 1);
  return p;
}

Vec3 positionOf(const GhostRun::Packed& p) {
  return {static_cast<float>(p.p[0]) / 1000, static_cast<float>(p.p[1]) / 1000,
          static_cast<float>(p.p[2]) / 1000};
}

Quat rotationOf(const GhostRun::Packed& p) {
  return Quat(p.q[0] / 32767.0f, p.q[1] / 32767.0f, p.q[2] / 32767.0f, p.q[3] / 32767.0f)
      .normalized();
}

// Little-endian writing and reading.
void put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

uint64_t get(const std::string& in, size_t& at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)]))
         << (8 * i);
  at += static_cast<size_t>(bytes);
  return v;
}

}  // namespace

uint32_t crc32(const void* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) c = table[(c ^ b[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

float GhostRun::nextSampleTime() const {
  return static_cast<float>(samples_.size()) * static_cast<float>(intervalMs) / 1000;
}

float GhostRun::sampleTime(size_t i) const {
  if (timeMs > 0 && i + 1 == samples_.size()) return static_cast<float>(timeMs) / 1000;
  return static_cast<float>(i) * static_cast<float>(intervalMs) / 1000;
}

float GhostRun::duration() const {
  return samples_.empty() ? 0 : sampleTime(samples_.size() - 1);
}

void GhostRun::thin() {
  std::vector<Packed> kept;
  kept.reserve(samples_.size() / 2 + 1);
  for (size_t i = 0; i < samples_.size(); i += 2) kept.push_back(samples_[i]);
  samples_ = std::move(kept);
  intervalMs *= 2;
}

void GhostRun::record(float clock, const GhostSample& s) {
  if (timeMs > 0) return;  // finished
  if (samples_.size() + 1 >= kMaxSamples) {
    thin();  // room for this one and the clear's
    if (clock + 1e-4f < nextSampleTime()) return;
  }
  samples_.push_back(pack(s));
}

void GhostRun::finish(float clock, const GhostSample& s) {
  if (timeMs > 0) return;
  const int32_t ms = std::max<int32_t>(1, static_cast<int32_t>(std::lround(clock * 1000)));
  if (!samples_.empty() && ms <= static_cast<int32_t>(std::lround(duration() * 1000))) {
    samples_.back() = pack(s);  // the clear fell on a sample time
  } else {
    if (samples_.size() + 1 > kMaxSamples) thin();
    samples_.push_back(pack(s));
  }
  timeMs = ms;
  spins();
}

void GhostRun::spins() {
  frontSpin_.assign(samples_.size(), 0);
  rearSpin_.assign(samples_.size(), 0);
  for (size_t i = 1; i < samples_.size(); ++i) {
    const double dt = sampleTime(i) - sampleTime(i - 1);
    const Packed &a = samples_[i - 1], &b = samples_[i];
    frontSpin_[i] = frontSpin_[i - 1] + (a.frontRpm + b.frontRpm) * 0.5 * kRpmToDegrees * dt;
    rearSpin_[i] = rearSpin_[i - 1] + (a.rearRpm + b.rearRpm) * 0.5 * kRpmToDegrees * dt;
  }
}

GhostPose GhostRun::at(float clock) const {
  GhostPose out;
  const size_t n = samples_.size();
  if (n == 0) return out;
  size_t i = 0;
  float f = 0;
  if (n > 1 && clock > 0) {
    const float step = static_cast<float>(intervalMs) / 1000;
    i = std::min(static_cast<size_t>(clock / step), n - 2);
    // The last interval ends at the clear, which may be shorter than a step.
    if (i + 1 < n && clock >= sampleTime(i + 1)) i = std::min(i + 1, n - 1);
    if (i + 1 >= n) {
      i = n - 1;
    } else {
      const float t0 = sampleTime(i), t1 = sampleTime(i + 1);
      f = t1 > t0 ? std::clamp((clock - t0) / (t1 - t0), 0.0f, 1.0f) : 1.0f;
    }
  }
  const Packed& a = samples_[i];
  const Packed& b = samples_[std::min(i + 1, n - 1)];
  out.position = sb::lerp(positionOf(a), positionOf(b), f);
  out.rotation = sb::nlerp(rotationOf(a), rotationOf(b), f);
  out.steer = sb::lerp(a.steer / 100.0f, b.steer / 100.0f, f);
  // The wheels' turn: the integral of the speed, which changes linearly between samples.
  const double dt = i + 1 < n ? sampleTime(i + 1) - sampleTime(i) : 0;
  const double tau = f * dt;
  auto spin = [&](const std::vector<double>& cum, int16_t ra, int16_t rb) {
    if (cum.size() != n) return 0.0f;
    const double rate = dt > 0 ? (rb - ra) / dt : 0;
    return static_cast<float>(
        std::fmod(cum[i] + kRpmToDegrees * (ra * tau + rate * tau * tau / 2), 360.0));
  };
  out.frontSpin = spin(frontSpin_, a.frontRpm, b.frontRpm);
  out.rearSpin = spin(rearSpin_, a.rearRpm, b.rearRpm);
  return out;
}

std::string GhostRun::encode() const {
  std::string out;
  out.reserve(kHeaderBytes + samples_.size() * kSampleBytes + 4);
  put(out, static_cast<uint64_t>(intervalMs), 2);
  put(out, static_cast<uint64_t>(car), 1);
  put(out, 0, 1);
  put(out, course, 4);
  put(out, static_cast<uint64_t>(timeMs), 4);
  put(out, samples_.size(), 4);
  for (const Packed& p : samples_) {
    for (int32_t v : p.p) put(out, static_cast<uint32_t>(v), 4);
    for (int16_t v : p.q) put(out, static_cast<uint16_t>(v), 2);
    put(out, static_cast<uint16_t>(p.steer), 2);
    put(out, static_cast<uint16_t>(p.frontRpm), 2);
    put(out, static_cast<uint16_t>(p.rearRpm), 2);
  }
  put(out, crc32(out.data(), out.size()), 4);
  return out;
}

std::optional<GhostRun> GhostRun::decode(const std::string& bytes, std::string& why) {
  if (bytes.size() < kHeaderBytes + 4) {
    why = "too short";
    return std::nullopt;
  }
  size_t at = bytes.size() - 4;
  const auto stored = static_cast<uint32_t>(get(bytes, at, 4));
  if (stored != crc32(bytes.data(), bytes.size() - 4)) {
    why = "its checksum does not match";
    return std::nullopt;
  }
  GhostRun run;
  at = 0;
  run.intervalMs = static_cast<int32_t>(get(bytes, at, 2));
  run.car = static_cast<int>(get(bytes, at, 1));
  get(bytes, at, 1);
  run.course = static_cast<uint32_t>(get(bytes, at, 4));
  const uint64_t time = get(bytes, at, 4);
  const uint64_t count = get(bytes, at, 4);
  if (count == 0 || count > kMaxSamples ||
      bytes.size() != kHeaderBytes + count * kSampleBytes + 4) {
    why = "its size does not match its samples";
    return std::nullopt;
  }
  const uint64_t interval = static_cast<uint64_t>(run.intervalMs);
  if (interval < 10 || time == 0 || time > uint64_t{std::numeric_limits<int32_t>::max()} ||
      time > count * interval || (count >= 2 && time < (count - 2) * interval)) {
    why = "its times are out of range";
    return std::nullopt;
  }
  run.timeMs = static_cast<int32_t>(time);
  run.samples_.resize(count);
  for (Packed& p : run.samples_) {
    for (int32_t& v : p.p) v = static_cast<int32_t>(static_cast<uint32_t>(get(bytes, at, 4)));
    for (int16_t& v : p.q) v = static_cast<int16_t>(static_cast<uint16_t>(get(bytes, at, 2)));
    p.steer = static_cast<int16_t>(static_cast<uint16_t>(get(bytes, at, 2)));
    p.frontRpm = static_cast<int16_t>(static_cast<uint16_t>(get(bytes, at, 2)));
    p.rearRpm = static_cast<int16_t>(static_cast<uint16_t>(get(bytes, at, 2)));
    if (p.q[0] == 0 && p.q[1] == 0 && p.q[2] == 0 && p.q[3] == 0) {
      why = "a sample has no rotation";
      return std::nullopt;
    }
  }
  run.spins();
  return run;
}

}  // namespace seabed
