// A full-screen placeholder lies over every canvas: the buttons under it take no
// press, from a mouse, a touch, the keyboard focus or the scenario `click`, until
// the player has closed it. Banners leave the buttons round them alone.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "engine/ui/Ui.h"

namespace sb::ads::testing {
namespace {

class CoverTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::addSubsystem(ui::makeUiSubsystem());
    Object canvas = Object::create("Canvas");
    canvas.add<ui::Canvas>().sortOrder = 100;  // however high the game puts its menus
    Object o = Object::create("Play", canvas);
    o.add<ui::UiRect>(ui::Anchor::Center, Vec2{0, 0}, Vec2{300, 200});
    play_ = Ref<ui::Button>(o.add<ui::Button>("Play"));
    play_->addCode([this] { ++presses_; });
    at_ = ui::center(ui::placeOf(o)->rect);
  }

  void shownInterstitial() {
    Interstitial ad = Interstitial::create("unit-full");
    ad.load(AdRequest{});
    frames(4);
    EXPECT_TRUE(ad.isLoaded());
    ad.show();
    frames(1);
    EXPECT_TRUE(fullScreenAdShowing());
  }
  void tap(Vec2 p) {
    input::feedTouch(7, input::TouchPhase::Began, p);
    frames(1);
    input::feedTouch(7, input::TouchPhase::Ended, p);
    frames(1);
  }
  void pressKey(const std::string& k) {
    input::feedKey(k, true);
    frames(1);
    input::feedKey(k, false);
    frames(1);
  }

  Ref<ui::Button> play_;
  Vec2 at_;
  int presses_ = 0;
};

TEST_F(CoverTest, ButtonWorksWithNothingOverIt) {
  click(at_);
  tap(at_);
  EXPECT_EQ(presses_, 2);
  EXPECT_TRUE(ui::clickAsPlayer(*play_));
  EXPECT_EQ(presses_, 3);
}

TEST_F(CoverTest, InterstitialEatsEveryPressUntilClosed) {
  // Windowed, so it stays up until the player closes it.
  engine::setHeadless(false);
  shownInterstitial();
  ASSERT_FALSE(fullScreenAd()->closeRect.contains(at_));

  click(at_);
  tap(at_);
  pressKey("tab");
  pressKey("return");
  ui::ClickResult r = ui::clickAsPlayer(*play_);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.reason, "covered at its centre by the interstitial advert");
  EXPECT_EQ(presses_, 0);
  ASSERT_TRUE(fullScreenAdShowing());

  pressEscape();
  ASSERT_FALSE(fullScreenAdShowing());
  click(at_);
  EXPECT_EQ(presses_, 1);
}

TEST_F(CoverTest, PressBeganUnderTheAdvertIsNotFinishedAfterItCloses) {
  engine::setHeadless(false);
  shownInterstitial();
  input::feedMousePosition(at_);
  input::feedMouseButton(0, true);
  frames(1);
  pressEscape();  // closed while the mouse is still held on the button
  ASSERT_FALSE(fullScreenAdShowing());
  input::feedMouseButton(0, false);
  frames(1);
  EXPECT_EQ(presses_, 0);
}

// The press that closes the advert on its close box is the advert's: a button
// that lies under the close box is not pressed by it.
TEST_F(CoverTest, PressOnTheCloseBoxClosesTheAdvertAndPressesNothingBelow) {
  Object o = Object::create("Settings", play_->object().parent());
  o.add<ui::UiRect>(ui::Anchor::TopRight, Vec2{0, 0}, Vec2{300, 200});
  int settingsPresses = 0;
  o.add<ui::Button>("Settings").addCode([&] { ++settingsPresses; });
  engine::setHeadless(false);
  shownInterstitial();
  Vec2 closeBox = centre(fullScreenAd()->closeRect);
  ASSERT_TRUE(ui::placeOf(o)->rect.contains(closeBox));

  click(closeBox);
  EXPECT_FALSE(fullScreenAdShowing());
  tap(closeBox);  // the same place once more, now that it is gone, is the button's
  EXPECT_EQ(settingsPresses, 1);
  EXPECT_EQ(presses_, 0);
}

TEST_F(CoverTest, RewardedVideoCoversTooAndHeadlessCloseGivesTheButtonsBack) {
  RewardedVideo rv = RewardedVideo::instance();
  rv.load(AdRequest{}, "unit-rewarded");
  frames(4);
  ASSERT_TRUE(rv.isLoaded());
  rv.show();
  frames(1);
  ASSERT_TRUE(fullScreenAdShowing());
  tap(at_);
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(ui::clickAsPlayer(*play_).reason, "covered at its centre by the rewarded video advert");

  frames(12);  // the 2 s countdown, then it closes itself
  ASSERT_FALSE(fullScreenAdShowing());
  tap(at_);
  EXPECT_EQ(presses_, 1);
}

TEST_F(CoverTest, BannerIsNoCover) {
  Banner b = Banner::create("unit-banner", AdSize::banner(), AdPosition::Bottom);
  b.load(AdRequest{});
  b.show();
  frames(6);
  ASSERT_EQ(visibleBanners().size(), 1u);
  EXPECT_TRUE(ui::screenCovers().empty());
  click(at_);
  EXPECT_EQ(presses_, 1);
}

}  // namespace
}  // namespace sb::ads::testing
