// The ads subsystem: the SDK's clock, the player's closing of full-screen
// placeholders, and the drawing of every placeholder.
#include "engine/ads/Layout.h"
#include "engine/ads/Placeholders.h"
#include "engine/ads/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Cover.h"

namespace sb::ads {
namespace {

using detail::Runtime;

const char* coverName(FullScreenKind k) {
  switch (k) {
    case FullScreenKind::Interstitial:
      return "the interstitial advert";
    case FullScreenKind::Rewarded:
      return "the rewarded video advert";
    case FullScreenKind::Video:
      return "the video advert";
  }
  return "a full-screen advert";
}

// Escape or a press on the close box closes the advert in front; a press anywhere
// else on it counts as a click on the advert, which would leave the game.
void handlePlayer(Runtime& r) {
  std::unique_lock lock(r.m);
  if (r.fullScreen.empty()) return;
  const detail::Presentation& front = r.fullScreen.front();
  render::Rect close = detail::closeRect(detail::screenOrDefault());
  bool closeNow = input::keyDown("escape"), clicked = false;
  auto press = [&](Vec2 p) { (close.contains(p) ? closeNow : clicked) = true; };
  if (input::mouseButtonDown(0)) press(input::mousePosition());
  for (int i = 0; i < input::touchCount(); ++i)
    if (input::Touch t = input::touch(i); t.phase == input::TouchPhase::Began) press(t.position);
  detail::Deferred out;
  if (closeNow) {
    detail::logAds("full-screen advert closed by the player");
    r.finishFront(front.id, true, out);
  } else if (clicked && front.kind != FullScreenKind::Video) {
    detail::logAds("full-screen advert clicked by the player");
    r.post(out, [src = front.source] { detail::raise(src, detail::Ev::LeftApplication); });
  }
  r.deliver(out, lock);
}

bool headlessAds() {
  return engine::headless() || settings().asHeadless;
}

// A full-screen placeholder covers every canvas: the buttons under it take no press
// and the driving controls under it work no pedal, however the game laid them out.
class AdsSubsystem : public Subsystem, public ui::ScreenCover {
 public:
  AdsSubsystem() { Runtime::get().setNow(time::unscaledTime(), headlessAds()); }

  const char* name() const override { return "ads"; }
  int order() const override { return 900; }

  void beginFrame() override {
    Runtime& r = Runtime::get();
    bool headless = headlessAds();
    r.setNow(time::unscaledTime(), headless);
    handlePlayer(r);
    r.release();
    // Headless runs wait for the worker, so every run sees the events at the same
    // frame; the events themselves still run on the worker thread.
    if (headless) r.waitIdle();
  }

  void gui() override { detail::drawPlaceholders(); }

  // A full-screen advert takes the foreground: the game's time stands still behind
  // it from the next frame until it closes.
  void endFrame() override { time::setForeground(!fullScreenAdShowing()); }

  std::vector<ui::CoverRect> coverRects() const override {
    auto v = fullScreenAd();
    if (!v) return {};
    return {{ui::kWholeScreen, coverName(v->kind)}};
  }
};

}  // namespace

std::shared_ptr<Subsystem> makeAdsSubsystem(AdSettings settings) {
  configure(settings);
  return std::make_shared<AdsSubsystem>();
}

}  // namespace sb::ads
