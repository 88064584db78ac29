// The 2D overlay and the GUI box land where asked, over the 3D image.
#include "RenderFixture.h"

namespace sb::render::test {

namespace {

// Submits overlay commands from its onGui, like the UI widgets do.
class OverlayUser : public Component {
  SB_COMPONENT(OverlayUser)
 public:
  std::function<void()> draw;
  void onGui() override {
    if (draw) draw();
  }
};
SB_REFLECT(OverlayUser) {}

bool bright(Color c) {
  return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f;
}

class OverlayScene : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    makeCamera("Cam", {0, 0, 0}, Color::blue());
    user = &Object::create("Ui").add<OverlayUser>();
  }
  // Bounding box of the pixels that pass the test, in the whole screen.
  Rect inkBox(const std::function<bool(Color)>& ink) {
    Image img = readImage();
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (ink(img.pixel(x, y))) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }
  OverlayUser* user = nullptr;
};

}  // namespace

TEST_F(OverlayScene, RectCoversExactlyItsPixelsFromTheBottomLeft) {
  user->draw = [] { drawRect({10, 20, 30, 15}, Color::red()); };
  frame();
  Rect box = inkBox([](Color c) { return c.r > 0.9f && c.b < 0.1f; });
  EXPECT_FLOAT_EQ(box.x, 10);
  EXPECT_FLOAT_EQ(box.y, 20);
  EXPECT_FLOAT_EQ(box.w, 30);
  EXPECT_FLOAT_EQ(box.h, 15);
  EXPECT_EQ(overlayCommandCount(), 1);
}

TEST_F(OverlayScene, LaterCommandsDrawOnTopAndAlphaBlends) {
  user->draw = [] {
    drawRect({0, 0, 40, 40}, Color::red());
    drawRect({20, 20, 40, 40}, {0, 1, 0, 0.5f});
    drawRectOutline({80, 10, 20, 20}, Color::white(), 2);
  };
  frame();
  EXPECT_TRUE(near(readPixel(10, 10), Color::red()));
  EXPECT_TRUE(near(readPixel(30, 30), {0.5f, 0.5f, 0}));  // green half over red
  EXPECT_TRUE(near(readPixel(50, 50), {0, 0.5f, 0.5f}));  // green half over blue
  EXPECT_TRUE(near(readPixel(80, 20), Color::white()));   // left edge of the outline
  EXPECT_TRUE(near(readPixel(90, 20), Color::blue()));    // inside it
  EXPECT_TRUE(near(readPixel(90, 28), Color::white()));   // top edge (rows 28, 29)
}

TEST_F(OverlayScene, TextLandsInsideItsRectAtTheAlignedSide) {
  const std::string text = "Seabed 42";
  Vec2 size = measureText(text, 24);
  ASSERT_GT(size.x, 60);
  EXPECT_FLOAT_EQ(size.y, 24);
  Rect where{10, 30, 140, 60};
  for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
    user->draw = [&] { drawText(where, text, 24, Color::white(), h, VAlign::Top); };
    frame();
    Rect ink = inkBox(bright);
    ASSERT_GT(ink.w, 0) << "no text drawn";
    EXPECT_GE(ink.x, where.x - 1);
    EXPECT_LE(ink.x + ink.w, where.x + where.w + 1);
    EXPECT_LE(ink.y + ink.h, where.y + where.h + 1);  // below the top edge
    EXPECT_GE(ink.y, where.y + where.h - 24 - 6);     // one line of 24 px from the top
    EXPECT_NEAR(ink.w, size.x, 4);
    float wantX = h == HAlign::Left     ? where.x
                  : h == HAlign::Center ? where.x + (where.w - size.x) / 2
                                        : where.x + where.w - size.x;
    EXPECT_NEAR(ink.x, wantX, 3) << static_cast<int>(h);
  }
  EXPECT_EQ(overlayTextCount("Seabed"), 1);
  EXPECT_EQ(overlayTextCount("nothing like it"), 0);
}

TEST_F(OverlayScene, MultiLineTextIsOneLineAdvanceTallerPerLine) {
  Vec2 one = measureText("Ag", 20), three = measureText("Ag\nAg\nAg", 20);
  EXPECT_FLOAT_EQ(one.x, three.x);
  EXPECT_GE(three.y, one.y + 2 * 20);
  user->draw = [] {
    drawText({0, 0, 160, 120}, "Ag\nAg\nAg", 20, Color::white(), HAlign::Left, VAlign::Bottom);
  };
  frame();
  Rect ink = inkBox(bright);
  EXPECT_LE(ink.y, 6);  // the last line sits on the bottom (descender included)
  EXPECT_GT(ink.h, 2 * 20);
}

TEST_F(OverlayScene, GuiBoxSitsAtTheTopLeftInGuiCoordinatesOverTheOverlay) {
  user->draw = [] {
    guiBox({0, 0, 100, 50}, "Press 'H'\nto hide");
    drawRect({0, 0, 160, 120}, Color::red());  // submitted later, drawn under the box
  };
  frame();
  // The box spans rows 70..119 from the bottom; its face is dark.
  Color face = readPixel(50, 72);
  EXPECT_LT(face.r, 0.45f);
  EXPECT_TRUE(near(readPixel(50, 60), Color::red()));  // below the box
  Rect ink = inkBox(bright);
  EXPECT_GE(ink.y, 70);
  EXPECT_LE(ink.x + ink.w, 100);
  EXPECT_EQ(overlayTextCount("Press 'H'"), 1);
  EXPECT_EQ(toOverlayRect({0, 0, 100, 50}).y, kHeight - 50);
}

TEST_F(OverlayScene, TheListShowsTheLastFrameAndStartsAfreshEachFrame) {
  int frames = 0;
  user->draw = [&] {
    if (++frames == 1) drawText({0, 0, 50, 20}, "once", 12, Color::white());
  };
  frame();
  EXPECT_EQ(overlayTextCount("once"), 1);
  frame();
  EXPECT_EQ(overlayCommandCount(), 0);
  EXPECT_TRUE(near(readPixel(5, 5), Color::blue()));
}

TEST_F(OverlayScene, TextureDrawsWithTintAndAStaleHandleDrawsNothing) {
  TextureHandle t = createTexture(2, 2, Color::white());
  user->draw = [&] { drawTexture({0, 0, 20, 20}, t, {1, 1, 0, 1}); };
  frame();
  EXPECT_TRUE(near(readPixel(10, 10), {1, 1, 0}));
  releaseTexture(t);
  frame();
  EXPECT_TRUE(near(readPixel(10, 10), Color::blue()));
}

}  // namespace sb::render::test

namespace sb::render::test {

TEST_F(OverlayScene, SceneLoadAndEngineResetStartWithAnEmptyOverlay) {
  scenes::registerScene("Empty", [] {});
  user->draw = [] { drawText({0, 0, 50, 20}, "old screen", 12, Color::white()); };
  frame();
  ASSERT_EQ(overlayTextCount("old screen"), 1);
  scenes::load("Empty");
  frame();  // the load happens at the end of this frame, after its GUI pass
  EXPECT_EQ(overlayCommandCount(), 0);
  EXPECT_EQ(overlayTextCount("old screen"), 0);

  // Submitted with no frame run at all, then the engine is reset.
  drawRect({0, 0, 5, 5}, Color::red());
  ASSERT_EQ(overlayCommandCount(), 1);
  engine::reset();
  EXPECT_EQ(overlayCommandCount(), 0);
}

TEST(OverlayWithoutRenderer, ListIsDroppedAtSceneLoadAndAfterAReset) {
  engine::reset();
  scenes::registerScene("A", [] {});
  scenes::loadNow("A");
  engine::frame(0.02f);
  drawText({0, 0, 10, 10}, "menu", 12, Color::white());
  EXPECT_EQ(overlayTextCount("menu"), 1);
  scenes::loadNow("A");
  EXPECT_EQ(overlayTextCount("menu"), 0);

  for (int i = 0; i < 3; ++i) engine::frame(0.02f);
  drawText({0, 0, 10, 10}, "menu", 12, Color::white());
  engine::reset();  // frame numbers start again from 0
  engine::frame(0.02f);
  EXPECT_EQ(overlayTextCount("menu"), 0);
  engine::reset();
}

}  // namespace sb::render::test
