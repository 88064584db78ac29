// What the GUI pass submits to the 2D overlay: shown widgets only, and the focus
// outline.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace sb::ui::test {
namespace {

class Draw : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    c = canvas();
    menu = panel(c, "Menu", Anchor::Stretch, {0, 0}, {0, 0});  // 1 rectangle
    button(menu, "Play", Anchor::Center, {0, 0});              // background + text
    Object coins = Object::create("Coins", menu);
    coins.add<UiRect>(Anchor::TopRight, Vec2{-10, -10}, Vec2{120, 30});
    coins.add<Label>("Coins 250");  // 1 text
    Object empty = Object::create("Empty", menu);
    empty.add<Label>();  // draws nothing
    quit = panel(c, "Quit", Anchor::Center, {0, 0}, {300, 200});
    Object sure = Object::create("Sure", quit);
    sure.add<Label>("Really quit?");
    quit.setActive(false);
    // The overlay keeps its list until a frame with a new frame number submits,
    // and frame numbers restart with every engine reset: one frame of our own
    // first, so what the checks read is this test's.
    frames();
  }
  Object c, menu, quit;
};

TEST_F(Draw, ShownWidgetsOnly) {
  frames();
  EXPECT_EQ(render::overlayCommandCount(), 4);
  EXPECT_EQ(render::overlayTextCount("Play"), 1);
  EXPECT_EQ(render::overlayTextCount("Coins 250"), 1);
  EXPECT_EQ(render::overlayTextCount("Really quit?"), 0);

  quit.setActive(true);
  menu.setActive(false);
  frames();
  EXPECT_EQ(render::overlayCommandCount(), 2);
  EXPECT_EQ(render::overlayTextCount("Play"), 0);
  EXPECT_EQ(render::overlayTextCount("Really quit?"), 1);

  // A switched-off canvas draws nothing; other canvases go on.
  Object hud = canvas("Hud", 1);
  Object::create("Timer", hud).add<Label>("00:59:99");
  c.get<Canvas>()->setEnabled(false);
  frames();
  EXPECT_EQ(render::overlayCommandCount(), 1);
  EXPECT_EQ(render::overlayTextCount("00:59:99"), 1);
}

TEST_F(Draw, FocusedButtonGetsAnOutline) {
  pressKey("tab");
  EXPECT_EQ(render::overlayCommandCount(), 5);
  // A greyed button still shows, but loses the focus and its outline.
  menu.findChild("Play").get<Button>()->interactable = false;
  frames();
  EXPECT_EQ(render::overlayCommandCount(), 4);
  EXPECT_EQ(render::overlayTextCount("Play"), 1);
}

}  // namespace
}  // namespace sb::ui::test
