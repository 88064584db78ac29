#include "game/frontend/RewardedCoins.h"

#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/ads/ADS.h"
#include "game/frontend/AdCalls.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(RewardedCoins) {
  r.field("watch_btn", &RewardedCoins::watch_btn)
      .field("coins", &RewardedCoins::coins)
      .readOnly("loaded", [](const RewardedCoins& c) { return c.loaded_ ? "true" : "false"; });
  r.op("watch", &RewardedCoins::watch);
}

void RewardedCoins::onStart() {
  // The handlers hold this weakly and post their work to the main thread; the
  // removal in onDestroy ends them.
  std::weak_ptr<RewardedCoins> self = std::static_pointer_cast<RewardedCoins>(shared_from_this());
  auto onMain = [self](void (*fn)(RewardedCoins&)) {
    return [self, fn] {
      sb::postToMainThread([self, fn] {
        if (auto s = self.lock(); s && !s->destroyed()) fn(*s);
      });
    };
  };
  const auto rv = sb::ads::RewardedVideo::instance();
  handlers_.push_back(rv.onLoaded(onMain([](RewardedCoins& c) { c.loaded_ = true; })));
  handlers_.push_back(rv.onFailedToLoad([post = onMain([](RewardedCoins& c) {
                                           c.loaded_ = false;
                                         })](const std::string&) { post(); }));
  handlers_.push_back(rv.onClosed(onMain([](RewardedCoins& c) { c.closed(); })));
  // A video loaded in an earlier scene is still there (the SDK keeps one for the run).
  loaded_ = rv.isLoaded();
}

void RewardedCoins::onDestroy() {
  const auto rv = sb::ads::RewardedVideo::instance();
  for (sb::ads::HandlerId id : handlers_) rv.removeHandler(id);
  handlers_.clear();
}

void RewardedCoins::watch() {
  if (!loaded_) return;
  loaded_ = false;  // showing uses the video up
  if (watch_btn) watch_btn->interactable = false;
  callAds(&ADS::Show_RewardBasedAd, "Show_RewardBasedAd");
}

void RewardedCoins::closed() {
  if (ADS::_instance.alive()) ADS::_instance->LoadRewardBasedAd();
}

void RewardedCoins::onFrame() {
  if (watch_btn) watch_btn->interactable = loaded_ && ADS::_instance.alive();
  if (coins) coins->text = std::to_string(sb::prefs::getInt(keys::kCoins));
}

}  // namespace seabed
