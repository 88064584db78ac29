#include "game/scenery/RingFade.h"

#include <gtest/gtest.h>

namespace seabed {
namespace {

TEST(RingFade, GoneNearWholeFarSmoothBetween) {
  struct Case {
    float distance, alpha;
  };
  const Case cases[] = {{0, 0}, {3.5f, 0}, {6.75f, 0.5f}, {10, 1}, {40, 1}};
  for (const Case& c : cases)
    EXPECT_NEAR(RingFade::fadeAt(c.distance, 3.5f, 10), c.alpha, 1e-4f) << c.distance;
  // Nearer is never stronger.
  for (float d = 0; d < 12; d += 0.25f)
    EXPECT_LE(RingFade::fadeAt(d, 3.5f, 10), RingFade::fadeAt(d + 0.25f, 3.5f, 10));
}

}  // namespace
}  // namespace seabed
