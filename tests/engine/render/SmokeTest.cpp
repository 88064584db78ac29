/*
 * An unlit red box must cover the view's centre while the blue background still shows near a
 * corner.
 */
#include "RenderFixture.h"

namespace sb::render::test {

TEST_F(RenderTest, UnlitBoxShowsItsColourOverTheBackground) {
  makeCamera("Cam", {0, 0, 0}, Color::blue());
  makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, unlit(Color::red()));
  frame();
  EXPECT_TRUE(near(centre(), Color::red()));
  EXPECT_TRUE(near(readPixel(2, 2), Color::blue()));
}

}  // namespace sb::render::test
