#include "engine/ads/Placeholders.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/Layout.h"
#include "engine/ads/Runtime.h"
#include "engine/core/Reflect.h"

namespace sb::ads {
namespace {

// The alpha of 235 lets a little of the game show through; the full-screen colour below is denser
// at 245.
constexpr Color kPanel = Color::rgb8(24, 28, 38, 235);
constexpr Color kScreen = Color::rgb8(10, 14, 22, 245);
constexpr Color kEdge = Color::rgb8(255, 200, 60);
constexpr Color kText = Color::white();
constexpr Color kDim = Color::rgb8(170, 180, 200);

std::string sizeText(AdSize s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

}  // namespace

std::string bannerLabel(const BannerView& b) {
  return "Test ad " + sizeText(b.size) + " " + positionName(b.position) + " · ad network\n" +
         b.adUnitId;
}

std::string fullScreenSource(const FullScreenView& v) {
  return v.kind == FullScreenKind::Video ? "video network · game " + v.adUnitId
                                         : "ad network · " + v.adUnitId;
}

namespace {

void drawBanner(const BannerView& b) {
  render::drawRect(b.rect, kPanel);
  render::drawRectOutline(b.rect, kEdge, 2);
  // As large as fits, within 10 to 20 px: the label must stay readable and inside.
  std::string label = bannerLabel(b);
  // A 50 px banner gets 14 px text; one 100 px high would get 28 and is held to 20.
  float px = std::clamp(b.rect.h * 0.28f, 10.0f, 20.0f);
  float w = render::measureText(label, px).x;
  // Scales by the width available, less 4 px a side: a label 400 px wide at 14 px in a 320 px
  // banner drops to 10.92 px. The floor of 10 px wins over fitting.
  if (w > b.rect.w - 8) px = std::max(10.0f, px * (b.rect.w - 8) / w);
  render::drawText(b.rect, label, px, kText, render::HAlign::Center, render::VAlign::Middle);
}

// What a watched rewarded video says it paid: the unit's own reward, or plainly
// nothing.
std::string earnedText(const Reward& r) {
  if (r.amount <= 0) return "Watched: this video pays no reward";
  return "Reward earned: " + formatFloat(r.amount) + " " + r.type;
}

void drawFullScreen(const FullScreenView& v, Vec2 screen) {
  render::Rect all{0, 0, screen.x, screen.y};
  render::drawRect(all, kScreen);
  render::drawRectOutline(all, kEdge, 4);
  std::string title, status, close = "X";
  int secs = static_cast<int>(std::ceil(v.remaining));
  switch (v.kind) {
    case FullScreenKind::Interstitial:
      title = "Test interstitial ad";
      status = "Close it with X or Escape";
      break;
    case FullScreenKind::Rewarded:
      title = "Test rewarded video";
      status = v.rewardEarned ? earnedText(unitReward(v.adUnitId))
                              : "Reward in " + std::to_string(secs) + " s";
      break;
    case FullScreenKind::Video:
      title = "Test video ad";
      status = "Ends in " + std::to_string(secs) + " s";
      close = "Skip";
      break;
  }
  render::Rect upper{0, screen.y * 0.5f, screen.x, screen.y * 0.25f};
  render::Rect lower{0, screen.y * 0.3f, screen.x, screen.y * 0.2f};
  render::drawText(upper, title, 40, kText, render::HAlign::Center, render::VAlign::Middle);
  render::drawText(lower, status + "\n" + fullScreenSource(v), 22, kDim, render::HAlign::Center,
                   render::VAlign::Middle);
  render::drawRect(v.closeRect, kPanel);
  render::drawRectOutline(v.closeRect, kEdge, 2);
  render::drawText(v.closeRect, close, 24, kText, render::HAlign::Center, render::VAlign::Middle);
}

}  // namespace

std::vector<BannerView> visibleBanners() {
  auto& r = detail::Runtime::get();
  Vec2 screen = detail::screenOrDefault();
  std::lock_guard lock(r.m);
  std::vector<BannerView> out;
  for (auto& [id, b] : r.banners) {
    // Both flags are needed; a shown banner whose load failed or is still running takes no space
    // on screen.
    if (!b.shown || !b.load.loaded) continue;
    BannerView v;
    v.banner = Banner(id);
    v.adUnitId = b.adUnitId;
    v.size = b.size;
    v.position = b.position;
    // Worked out on each call from the current screen size, so banners keep to their anchors when
    // the window is resized.
    v.rect = detail::bannerRect(b.size, b.position, screen);
    out.push_back(std::move(v));
  }
  return out;
}

std::optional<FullScreenView> fullScreenAd() {
  auto& r = detail::Runtime::get();
  Vec2 screen = detail::screenOrDefault();
  std::lock_guard lock(r.m);
  if (r.fullScreen.empty()) return std::nullopt;
  // Only the front of the queue is on screen. The reference is good only under the lock, hence the
  // copying into v.
  const detail::Presentation& p = r.fullScreen.front();
  FullScreenView v;
  v.kind = p.kind;
  v.adUnitId = p.adUnitId;
  // With endsAt 12.5 and now 10 this gives 2.5. An advert without a countdown gives 0, and the
  // clamp keeps it at 0 when the clock has passed the end but countdownDone is not yet set.
  v.remaining =
      (!p.timed || p.countdownDone) ? 0.0f : static_cast<float>(std::max(0.0, p.endsAt - r.now));
  // Taken from countdownDone and not from remaining, which can reach 0 a little earlier.
  v.rewardEarned = p.kind == FullScreenKind::Rewarded && p.countdownDone;
  v.closeRect = detail::closeRect(screen);
  return v;
}

bool fullScreenAdShowing() {
  auto& r = detail::Runtime::get();
  std::lock_guard lock(r.m);
  return !r.fullScreen.empty();
}

namespace detail {

void drawPlaceholders() {
  // An advert covers the game: nothing of the game draws over it.
  render::OnTop onTop;
  for (const BannerView& b : visibleBanners()) drawBanner(b);
  if (auto v = fullScreenAd()) drawFullScreen(*v, screenOrDefault());
}

}  // namespace detail
}  // namespace sb::ads
