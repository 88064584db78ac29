// The steering wheel's picture: a rim picture with spokes of dots (each drawn
// over a dark edge), kept within its rectangle, and bounded whatever sizes it is
// given.
#include <gtest/gtest.h>

#include <limits>

#include "VehicleTestSupport.h"
#include "engine/vehiclepkg/SteeringWheel.h"

namespace sb::vehiclepkg::test {
namespace {

class WheelPicture : public VehicleTest {
 protected:
  // Overlay commands the picture submits when drawn into rect.
  int drawn(render::Rect rect) {
    int before = render::overlayCommandCount();
    wheel().draw({rect, 1, 1, false});
    return render::overlayCommandCount() - before;
  }
  SteeringWheel& wheel() {
    if (!o_.alive()) o_ = Object::create("Wheel");
    auto w = o_.get<SteeringWheel>();
    return w ? *w : o_.add<SteeringWheel>();
  }
  Object o_;
};

// The rim, the hub and three spokes twice (edge, then face), and the mark.
constexpr int kMostDots = 1 + 2 * (1 + 3 * 721) + 1;

TEST_F(WheelPicture, DrawsRimSpokesAndMarkOfBoundedCount) {
  int n = drawn({0, 0, 200, 200});
  EXPECT_GT(n, 12 + 1 + 3 + 1);
  EXPECT_LE(n, kMostDots);
  EXPECT_EQ(drawn({0, 0, 10, 10}), 0);  // too small for a rim round the spokes
}

TEST_F(WheelPicture, SizesThatAreNotNumbersOrHugeDrawABoundedPictureOrNone) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_LE(drawn({0, 0, 1e30f, 1e30f}), kMostDots);  // finishes, at most the most dots
  EXPECT_EQ(drawn({0, 0, inf, inf}), 0);
  wheel().thickness = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(drawn({0, 0, 200, 200}), 0);
  wheel().thickness = inf;
  EXPECT_EQ(drawn({0, 0, 200, 200}), 0);
}

}  // namespace
}  // namespace sb::vehiclepkg::test
