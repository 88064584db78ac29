// The ghost's recorded run: what it keeps, how it plays back between samples,
// how a long run stays inside its budget, and how damaged bytes are refused.
#include "game/session/GhostRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace seabed {
namespace {

using sb::Quat;
using sb::Vec3;

// A car driving along +Z at `speed` m/s, turning slowly, wheels rolling.
GhostSample driving(float t, float speed = 15) {
  GhostSample s;
  s.position = {std::sin(t * 0.2f) * 4, 0.5f + 0.01f * t, speed * t};
  s.rotation = Quat::euler(0, 10 * std::sin(t * 0.2f), 0);
  s.steer = 12 * std::sin(t);
  s.frontRpm = speed * 60 / (2 * sb::kPi * 0.4f);
  s.rearRpm = s.frontRpm;
  return s;
}

GhostRun recorded(float seconds, float speed = 15) {
  GhostRun run;
  while (run.nextSampleTime() < seconds)
    run.record(run.nextSampleTime(), driving(run.nextSampleTime(), speed));
  run.finish(seconds, driving(seconds, speed));
  return run;
}

TEST(GhostRun, PlaysBackThePathBetweenItsSamples) {
  GhostRun run = recorded(21.74f);
  EXPECT_EQ(run.timeMs, 21740);
  EXPECT_NEAR(run.duration(), 21.74f, 1e-4f);
  // Between samples, linear interpolation of a gentle curve stays within a few cm.
  for (float t : {0.0f, 0.05f, 5.0f, 5.037f, 13.31f, 21.7f, 21.74f}) {
    const GhostPose p = run.at(t);
    EXPECT_LT(sb::distance(p.position, driving(t).position), 0.03f) << t;
    EXPECT_LT(sb::angle(p.rotation, driving(t).rotation), 0.2f) << t;
  }
  // Before the start it waits on the start, after the clear on the finish.
  EXPECT_LT(sb::distance(run.at(-1).position, driving(0).position), 1e-3f);
  EXPECT_LT(sb::distance(run.at(60).position, driving(21.74f).position), 1e-3f);
}

TEST(GhostRun, WheelsTurnByTheDistanceRolled) {
  GhostRun run = recorded(10);
  // 15 m/s on 0.4 m wheels, kept as whole turns a minute: 358 rpm, 6 degrees a
  // second each, so the wheels stand at 358 * 6 * t degrees (mod 360) at t.
  const double rpm = std::round(15 * 60 / (2 * M_PI * 0.4));
  for (float t : {0.3f, 2.55f, 7.0f, 9.99f}) {
    const double expected = std::fmod(rpm * 6 * t, 360.0);
    double diff = std::fabs(std::remainder(run.at(t).rearSpin - expected, 360.0));
    EXPECT_LT(diff, 0.05) << t;
    diff = std::fabs(std::remainder(run.at(t).frontSpin - expected, 360.0));
    EXPECT_LT(diff, 0.05) << t;
  }
}

TEST(GhostRun, EncodesAndDecodesToTheSameRun) {
  GhostRun run = recorded(33.95f);
  run.car = 3;
  run.course = 0xC0FFEE12u;
  std::string why;
  auto back = GhostRun::decode(run.encode(), why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(back->car, 3);
  EXPECT_EQ(back->course, 0xC0FFEE12u);
  EXPECT_EQ(back->timeMs, run.timeMs);
  EXPECT_EQ(back->packed(), run.packed());
  for (float t : {0.0f, 10.01f, 33.9f}) {
    EXPECT_EQ(back->at(t).position, run.at(t).position) << t;
    EXPECT_EQ(back->at(t).frontSpin, run.at(t).frontSpin) << t;
  }
}

TEST(GhostRun, ALongRunThinsItselfToStayWithinItsBudget) {
  // Ten minutes would take 6000 samples at 0.1 s.
  GhostRun run = recorded(600, 2);
  EXPECT_LE(run.encode().size(), GhostRun::kMaxBytes);
  EXPECT_GE(run.intervalMs, 200);
  EXPECT_EQ(run.timeMs, 600000);
  for (float t : {0.0f, 123.4f, 599.0f, 600.0f})
    EXPECT_LT(sb::distance(run.at(t).position, driving(t, 2).position), 0.05f) << t;
  // A run of a typical level stays small.
  EXPECT_LT(recorded(54).encode().size(), 16u * 1024);
}

struct Damage {
  const char* name;
  size_t at;  // byte to change; past the end: cut the data short
  const char* why;
};

class GhostRunDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(GhostRunDamage, IsRefusedWithAReason) {
  std::string bytes = recorded(5).encode();
  const Damage d = GetParam();
  if (d.at < bytes.size())
    bytes[d.at] = static_cast<char>(bytes[d.at] ^ 0x5a);
  else
    bytes.resize(bytes.size() - 7);
  std::string why;
  EXPECT_FALSE(GhostRun::decode(bytes, why).has_value());
  EXPECT_NE(why.find(d.why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(Bytes, GhostRunDamage,
                         ::testing::Values(Damage{"header", 3, "checksum"},
                                           Damage{"sample", 100, "checksum"},
                                           Damage{"checksumItself", 1344, "checksum"},
                                           Damage{"cutShort", 100000, "checksum"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GhostRun, AWellSummedRunWithImpossibleFieldsIsRefused) {
  // Bytes whose checksum is right but whose header lies about the samples.
  std::string bytes = recorded(5).encode();
  bytes[12] = static_cast<char>(bytes[12] + 1);  // one sample more than there is
  bytes.resize(bytes.size() - 4);
  const uint32_t c = crc32(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((c >> (8 * i)) & 0xff));
  std::string why;
  EXPECT_FALSE(GhostRun::decode(bytes, why).has_value());
  EXPECT_NE(why.find("size"), std::string::npos) << why;
  EXPECT_FALSE(GhostRun::decode("", why).has_value());
}

TEST(GhostRun, Crc32MatchesTheCommonCheckValue) {
  EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
}

}  // namespace
}  // namespace seabed
