#include "engine/input/Orientation.h"

#include <gtest/gtest.h>

namespace sb::input {
namespace {

struct Case {
  const char* what;
  double beta, gamma, screen;
  Vec3 expected;
};

// How a phone is held, and the tilt the steering must read: tilting the right
// edge down steers right (x > 0) whichever way the screen is turned.
const Case kCases[] = {
    {"flat on a table", 0, 0, 0, {0, 0, -1}},
    {"held upright", 90, 0, 0, {0, -1, 0}},
    {"flat, right edge down 30 degrees", 0, 30, 0, {0.5f, 0, -0.8660254f}},
    {"flat, left edge down 30 degrees", 0, -30, 0, {-0.5f, 0, -0.8660254f}},
    {"sideways (screen turned 90), held up", 0, -90, 90, {0, -1, 0}},
    {"sideways, screen's right edge down", 30, -60, 90, {0.5f, -0.75f, -0.4330127f}},
    {"sideways the other way (270), held up", 0, 90, 270, {0, -1, 0}},
    {"upside down (180), held up", -90, 0, 180, {0, -1, 0}},
};

class Orientation : public ::testing::TestWithParam<Case> {};

TEST_P(Orientation, GivesTheGravityOnTheScreensAxes) {
  const Case& c = GetParam();
  const Vec3 g = gravityFromOrientation(c.beta, c.gamma, c.screen);
  EXPECT_NEAR(g.x, c.expected.x, 1e-5) << c.what;
  EXPECT_NEAR(g.y, c.expected.y, 1e-5) << c.what;
  EXPECT_NEAR(g.z, c.expected.z, 1e-5) << c.what;
  EXPECT_NEAR(g.length(), 1.0f, 1e-5) << c.what;
}

INSTANTIATE_TEST_SUITE_P(HeldWays, Orientation, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace sb::input
