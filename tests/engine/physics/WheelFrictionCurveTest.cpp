// The tyre's slip curve: its key points are exact, the fall between them is
// smooth and stays between them, and the tail is flat.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"

namespace sb {
namespace {

TEST(WheelFrictionCurve, KeyPointsTimesStiffness) {
  const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  struct Case {
    float slip, value;
  } cases[] = {
      {0, 0},        {0.1f, 0.5f},  {0.2f, 1.0f},  // the rise is a straight line
      {0.4f, 2.0f},                                // extremum
      {0.8f, 1.0f},                                // asymptote
      {1.5f, 1.0f},  {20, 1.0f},                   // flat after it
      {-0.4f, 2.0f}, {-0.2f, 1.0f}, {-3, 1.0f},    // slip counts by size
  };
  for (const auto& k : cases) EXPECT_NEAR(c.evaluate(k.slip), k.value, 1e-5f) << "slip " << k.slip;
}

TEST(WheelFrictionCurve, FallIsSmoothAndBetweenTheKeyPoints) {
  const WheelFrictionCurve c{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float last = c.evaluate(0.2f);
  for (float s = 0.21f; s <= 0.5f; s += 0.01f) {
    const float v = c.evaluate(s);
    EXPECT_LE(v, last + 1e-6f) << s;
    EXPECT_GE(v, 0.75f - 1e-6f) << s;
    EXPECT_LT(last - v, 0.03f) << "no step at " << s;
    last = v;
  }
  // Level where it meets the tail: the last hundredth changes it very little.
  EXPECT_LT(c.evaluate(0.49f) - c.evaluate(0.5f), 1e-3f);
}

TEST(WheelFrictionCurve, RisingAsymptoteAndOddSettings) {
  // A curve that rises again after the extremum still passes its points.
  const WheelFrictionCurve up{0.2f, 0.6f, 0.6f, 0.9f, 1.0f};
  EXPECT_NEAR(up.evaluate(0.2f), 0.6f, 1e-5f);
  EXPECT_NEAR(up.evaluate(0.6f), 0.9f, 1e-5f);
  EXPECT_GT(up.evaluate(0.4f), 0.6f);
  // Negative stiffness gives no grip rather than grip that pushes the wrong way.
  EXPECT_EQ((WheelFrictionCurve{0.4f, 1.0f, 0.8f, 0.5f, -1.0f}.evaluate(0.3f)), 0.0f);
  // Asymptote before the extremum: the usual rise, then straight to the tail.
  const WheelFrictionCurve odd{0.4f, 1.0f, 0.3f, 0.5f, 1.0f};
  EXPECT_NEAR(odd.evaluate(0.3f), 0.75f, 1e-5f);
  EXPECT_NEAR(odd.evaluate(0.4f), 0.5f, 1e-5f);
  EXPECT_NEAR(odd.evaluate(1.0f), 0.5f, 1e-5f);
  // No extremum slip: full grip at once, none at zero slip.
  const WheelFrictionCurve instant{0, 1.0f, 0.5f, 0.5f, 1.0f};
  EXPECT_EQ(instant.evaluate(0), 0.0f);
  EXPECT_NEAR(instant.evaluate(0.01f), 1.0f, 0.01f);
}

}  // namespace
}  // namespace sb
