// What the widgets look like on screen, read back from the headless renderer:
// button colours (normal and greyed), textured images and their tint, and where a
// label's text lands for its size and alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace sb::ui::test {
namespace {

// 400 x 240 pixels: half a pixel per dp of the 800 x 480 reference screen.
constexpr int kWidth = 400;
constexpr int kHeight = 240;

::testing::AssertionResult near(Color got, Color want, float tol = 3.0f / 255) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

// Over the black screen, a colour with alpha a shows as its rgb times a.
Color overBlack(Color c) {
  return {c.r * c.a, c.g * c.a, c.b * c.a, 1};
}

// The bounding box (pixels) of everything brighter than the black screen.
struct Ink {
  int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  bool any() const { return maxX >= 0; }
  int height() const { return maxY - minY + 1; }
};

Ink inkOf(const render::Image& img) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.pixel(x, y);
      if (c.r + c.g + c.b < 0.3f) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

class Look : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    engine::setHeadless(true);
    setLogToStderr(false);
    engine::addSubsystem(input::makeInputSubsystem());
    render::addRenderSubsystems({.headless = true, .width = kWidth, .height = kHeight});
    if (!render::available()) GTEST_SKIP() << "no headless GL ES 3.0 context on this machine";
    engine::addSubsystem(makeUiSubsystem());
    canvas = Object::create("Canvas");
    canvas.add<Canvas>();
  }
  void TearDown() override {
    engine::reset();
    setLogToStderr(true);
  }

  void frame() { engine::frame(1.0f / 60); }
  Object place(const std::string& name, Anchor a, Vec2 offset, Vec2 size) {
    Object o = Object::create(name, canvas);
    o.add<UiRect>(a, offset, size);
    return o;
  }

  Object canvas;
};

TEST_F(Look, ButtonShowsItsColourAndAGreyedLookWhenNotInteractable) {
  Button& b = place("Play", Anchor::Center, {0, 0}, {200, 100}).add<Button>();
  b.normalColor = Color::rgb8(200, 40, 40);
  b.greyedColor = Color::rgb8(160, 160, 160, 128);
  frame();
  EXPECT_TRUE(near(render::readPixel(200, 120), b.normalColor));
  // 200 x 100 dp is 100 x 50 pixels around the centre: just outside is the screen.
  EXPECT_TRUE(near(render::readPixel(200 + 55, 120), Color::black()));
  EXPECT_TRUE(near(render::readPixel(200, 120 + 30), Color::black()));

  b.interactable = false;
  frame();
  EXPECT_TRUE(near(render::readPixel(200, 120), overBlack(b.greyedColor)));
  b.interactable = true;
  frame();
  EXPECT_TRUE(near(render::readPixel(200, 120), b.normalColor));
}

TEST_F(Look, ImageDrawsItsTextureTintedAndAPlainImageItsColour) {
  render::Image pixels{2, 1, {255, 255, 255, 255, 0, 0, 255, 255}};  // white | blue
  render::TextureHandle tex =
      render::createTexture(pixels, {.filter = render::TextureFilter::Nearest});
  ASSERT_TRUE(tex.valid());
  Image& picture =
      place("Picture", Anchor::Left, {20, 0}, {200, 100}).add<Image>(Color::white(), tex);
  place("Panel", Anchor::Right, {-20, 0}, {200, 100}).add<Image>(Color::rgb8(30, 160, 60));
  frame();
  // The picture spans x 10..110 pixels: its left half white, its right half blue.
  EXPECT_TRUE(near(render::readPixel(30, 120), Color::white()));
  EXPECT_TRUE(near(render::readPixel(90, 120), Color(0, 0, 1, 1)));
  EXPECT_TRUE(near(render::readPixel(340, 120), Color::rgb8(30, 160, 60)));

  picture.color = Color(1, 0.5f, 0, 1);  // the tint multiplies the texture
  frame();
  EXPECT_TRUE(near(render::readPixel(30, 120), Color(1, 0.5f, 0, 1)));
  EXPECT_TRUE(near(render::readPixel(90, 120), Color::black()));
}

TEST_F(Look, LabelTextFollowsItsAlignmentAndSize) {
  Label& l = place("Title", Anchor::Center, {0, 0}, {600, 200}).add<Label>("SEABED", 24.0f);
  l.color = Color::white();
  // The label's rectangle is x 50..350, y 70..170 pixels.
  l.hAlign = render::HAlign::Left;
  frame();
  Ink left = inkOf(render::readImage());
  ASSERT_TRUE(left.any());
  EXPECT_LE(left.minX, 50 + 3);
  EXPECT_LT(left.maxX, 200);

  l.hAlign = render::HAlign::Right;
  frame();
  Ink right = inkOf(render::readImage());
  ASSERT_TRUE(right.any());
  EXPECT_GE(right.maxX, 350 - 3);
  EXPECT_GT(right.minX, 200);

  l.hAlign = render::HAlign::Center;
  l.vAlign = render::VAlign::Top;
  frame();
  Ink top = inkOf(render::readImage());
  ASSERT_TRUE(top.any());
  EXPECT_GE(top.maxY, 170 - 4);
  EXPECT_GT(top.minY, 120);

  l.size = 48;
  frame();
  Ink big = inkOf(render::readImage());
  ASSERT_TRUE(big.any());
  // Capitals of 24 dp are about 8 pixels tall here; twice the size, twice as tall.
  EXPECT_NEAR(static_cast<float>(big.height()) / static_cast<float>(top.height()), 2.0f, 0.35f);

  // The text takes the label's colour: red ink, and nothing green or blue anywhere.
  l.color = Color(1, 0, 0, 1);
  frame();
  render::Image img = render::readImage();
  int red = 0, other = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.pixel(x, y);
      if (c.r > 0.8f && c.g < 0.1f && c.b < 0.1f) ++red;
      if (c.g > 0.1f || c.b > 0.1f) ++other;
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace sb::ui::test
