// Anchors, offsets and the dp scale: where rectangles land on screens of any size.
#include <gtest/gtest.h>

#include <ostream>

#include "UiTestSupport.h"

namespace sb::ui::test {
namespace {

// Compares side by side, so a failure names the side that is off, with a thousandth of a pixel
// allowed for float rounding.
void expectRect(const render::Rect& got, const render::Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.w, want.w, 1e-3f);
  EXPECT_NEAR(got.h, want.h, 1e-3f);
}

// A density of 0 means none is fixed, and the scale is the smaller of the two screen to reference
// ratios: 1920 x 1080 over 800 x 480 gives 2.4 and 2.25, so 2.25. A density of 3 is taken as it
// is. A screen of zero size or a reference without width gives 1.
struct ScaleCase {
  const char* name;
  Vec2 screen;
  Vec2 reference;
  float density;
  float scale;
};
// Lets GoogleTest print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const ScaleCase& c) {
  return os << c.name;
}

class DpScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DpScale, FitsTheReferenceLayoutOnScreen) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(dpScale(c.screen, c.reference, c.density), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DpScale,
    ::testing::Values(ScaleCase{"reference", {800, 480}, {800, 480}, 0, 1},
                      ScaleCase{"double", {1600, 960}, {800, 480}, 0, 2},
                      ScaleCase{"wider_than_reference", {1920, 1080}, {800, 480}, 0, 2.25f},
                      ScaleCase{"portrait_phone", {1080, 1920}, {800, 480}, 0, 1.35f},
                      ScaleCase{"small_window", {400, 480}, {800, 480}, 0, 0.5f},
                      ScaleCase{"density_wins", {1920, 1080}, {800, 480}, 3, 3},
                      ScaleCase{"no_screen_yet", {0, 0}, {800, 480}, 0, 1},
                      ScaleCase{"no_reference", {1600, 960}, {0, 480}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Offset and size are in dp, want is in pixels with y up from the bottom edge. Without a pivot,
// the box hangs by the point matching its anchor: top_left gives x = 10 * 2 = 20 and y = 960 - 20
// - 100 = 840. Under Stretch, size is added to the parent's: -20 dp takes 40 px off the width, 20
// on either side. A negative result is held at 0, as in negative_size.
struct LayoutCase {
  const char* name;
  Anchor anchor;
  Vec2 offset;
  Vec2 size;
  std::optional<Vec2> pivot;
  render::Rect want;  // in a 1600 x 960 parent at 2 px per dp
};
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) {
  return os << c.name;
}

class AnchoredRect : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AnchoredRect, LandsWhereTheAnchorSays) {
  const auto& c = GetParam();
  expectRect(layoutRect({0, 0, 1600, 960}, c.anchor, c.offset, c.size, c.pivot, 2), c.want);
}

// A 100 x 50 dp box (200 x 100 px) kept 10 dp (20 px) from each edge it hangs on.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchoredRect,
    ::testing::Values(
        LayoutCase{"top_left", Anchor::TopLeft, {10, -10}, {100, 50}, {}, {20, 840, 200, 100}},
        LayoutCase{"top", Anchor::Top, {0, -10}, {100, 50}, {}, {700, 840, 200, 100}},
        LayoutCase{"top_right", Anchor::TopRight, {-10, -10}, {100, 50}, {}, {1380, 840, 200, 100}},
        LayoutCase{"left", Anchor::Left, {10, 0}, {100, 50}, {}, {20, 430, 200, 100}},
        LayoutCase{"center", Anchor::Center, {0, 0}, {100, 50}, {}, {700, 430, 200, 100}},
        LayoutCase{"right", Anchor::Right, {-10, 0}, {100, 50}, {}, {1380, 430, 200, 100}},
        LayoutCase{"bottom_left", Anchor::BottomLeft, {10, 10}, {100, 50}, {}, {20, 20, 200, 100}},
        LayoutCase{"bottom", Anchor::Bottom, {0, 10}, {100, 50}, {}, {700, 20, 200, 100}},
        LayoutCase{
            "bottom_right", Anchor::BottomRight, {-10, 10}, {100, 50}, {}, {1380, 20, 200, 100}},
        LayoutCase{"center_moved", Anchor::Center, {30, -20}, {100, 50}, {}, {760, 390, 200, 100}},
        LayoutCase{
            "own_pivot", Anchor::Center, {0, 0}, {100, 50}, Vec2{0, 0}, {800, 480, 200, 100}},
        LayoutCase{"pivot_top_right",
                   Anchor::BottomLeft,
                   {0, 0},
                   {100, 50},
                   Vec2{1, 1},
                   {-200, -100, 200, 100}},
        LayoutCase{"stretch_margin", Anchor::Stretch, {0, 0}, {-20, -20}, {}, {20, 20, 1560, 920}},
        LayoutCase{"stretch_moved", Anchor::Stretch, {5, 0}, {0, 0}, {}, {10, 0, 1600, 960}},
        LayoutCase{"negative_size", Anchor::Center, {0, 0}, {-10, 50}, {}, {800, 430, 0, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parent's own corner must be added in. Its right edge is 100 + 400 = 500 and its top 50 + 200
// = 250, so a 50 x 25 box starts at (450, 225).
TEST(AnchoredRect, HangsOnAParentAwayFromTheOrigin) {
  expectRect(layoutRect({100, 50, 400, 200}, Anchor::TopRight, {0, 0}, {50, 25}, {}, 1),
             {450, 225, 50, 25});
  // 40 px narrower and still centred: x moves in by 20, from 100 to 120.
  expectRect(layoutRect({100, 50, 400, 200}, Anchor::Stretch, {0, 0}, {-40, 0}, {}, 1),
             {120, 50, 360, 200});
}

TEST(AnchorNames, ReadBackAsWritten) {
  // The anchors are listed by hand, so a new one has to be added here to be checked.
  for (Anchor a :
       {Anchor::TopLeft, Anchor::Top, Anchor::TopRight, Anchor::Left, Anchor::Center, Anchor::Right,
        Anchor::BottomLeft, Anchor::Bottom, Anchor::BottomRight, Anchor::Stretch})
    EXPECT_EQ(parseAnchor(anchorName(a)), a) << anchorName(a);
  EXPECT_FALSE(parseAnchor("Middle").has_value());
}

using CanvasLayout = UiTest;

TEST_F(CanvasLayout, NestsRectanglesAndScalesByTheScreen) {
  Object c = canvas();
  Object p = panel(c, "Pause", Anchor::Center, {0, 0}, {400, 200});
  Button& b = button(p, "Resume", Anchor::TopLeft, {10, -10}, {100, 40});
  Object text = Object::create("Text", b.object());  // no UiRect: fills the button
  text.add<Label>("Resume");

  // The panel is 800 x 400 px in the middle of 1600 x 960, so it starts at (400, 280) and its top
  // is at 680. The button hangs 20 px in from that corner: x = 420, y = 680 - 20 - 80 = 580.
  expectRect(placeOf(p)->rect, {400, 280, 800, 400});
  expectRect(placeOf(b.object())->rect, {420, 580, 200, 80});
  expectRect(placeOf(text)->rect, {420, 580, 200, 80});
  EXPECT_FLOAT_EQ(placeOf(text)->scale, 2);

  // The same layout in a window of the reference size: everything halves.
  input::setScreenSize({800, 480});
  // No frame runs after the resize: screenRect() has to answer for the current screen size, not
  // for the last one drawn.
  expectRect(b.object().get<UiRect>()->screenRect(), {210, 290, 100, 40});

  // A fixed density instead of fitting the reference: on this small window the
  // 400 x 200 dp panel outgrows the screen.
  c.get<Canvas>()->density = 3;
  // 400 x 200 dp at 3 px per dp is 1200 x 600, centred on 800 x 480: x = (800 - 1200) / 2 = -200,
  // y = (480 - 600) / 2 = -60.
  expectRect(placeOf(p)->rect, {-200, -60, 1200, 600});
}

TEST_F(CanvasLayout, HiddenPanelsKeepTheirPlaceButNoCanvasMeansNone) {
  Object c = canvas();
  Object p = panel(c, "Clear", Anchor::Stretch, {0, 0}, {0, 0});
  p.setActive(false);
  // Being inactive does not affect placement, so a hidden panel can still be measured.
  expectRect(placeOf(p)->rect, {0, 0, 1600, 960});

  Object loose = Object::create("Loose");
  loose.add<UiRect>(Anchor::Center, Vec2{0, 0}, Vec2{10, 10});
  // With no canvas above it there is no scale or parent rectangle to work from: placeOf() gives
  // nothing, while screenRect() falls back to an empty rectangle.
  EXPECT_FALSE(placeOf(loose).has_value());
  expectRect(loose.get<UiRect>()->screenRect(), {0, 0, 0, 0});
}

}  // namespace
}  // namespace sb::ui::test

namespace sb::ui {
namespace {

// A rectangle placed on a screen pixel sits there whatever its anchor and parent.
TEST(ScreenPositionTest, PivotSitsOnThePixel) {
  UiRect r(Anchor::Center, {50, 50}, {100, 20});
  // The pivot is the left end of the top edge, so the checks below look at x and at y + h.
  r.pivot = Vec2{0, 1};
  r.screenPosition = Vec2{100, 520};
  const render::Rect parent{300, 300, 200, 200};
  // The scale still applies to the size, 100 x 20 becoming 150 x 30, but not to screenPosition,
  // which is already in pixels.
  const render::Rect placed = r.placeIn(parent, 1.5f);
  EXPECT_FLOAT_EQ(placed.x, 100);
  EXPECT_FLOAT_EQ(placed.y + placed.h, 520);
  EXPECT_FLOAT_EQ(placed.w, 150);
  // Without a screen position the anchor rules again: the parent's centre, 400, plus 50 * 1.5 puts
  // x at 475.
  r.screenPosition.reset();
  EXPECT_NE(r.placeIn(parent, 1.5f).x, 100);
}

}  // namespace
}  // namespace sb::ui
