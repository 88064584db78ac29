// The "+50" button of the showrooms and level selections: it plays the ad
// service's rewarded video (Show_RewardBasedAd), which pays 50 coins once watched
// to the end. While no video is loaded the button is greyed. When a video closes,
// the button asks the service for the next one, so the player can watch again
// once it has loaded.
//
// It follows the rewarded video through its loaded, failed and closed events (it
// does not poll the SDK every frame); they arrive on the SDK's thread and are
// brought onto the main thread. `coins`, when set, shows the balance every frame
// (for screens without a coin label of their own).
#pragma once

#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class RewardedCoins : public sb::Component {
  SB_COMPONENT(RewardedCoins)

 public:
  sb::Ref<sb::ui::Button> watch_btn;
  sb::Ref<sb::ui::Label> coins;  // optional

  void watch();  // the button's handler: the rewarded video, if one is loaded

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  void closed();

  bool loaded_ = false;  // a rewarded video is loaded and ready to show
  std::vector<sb::ads::HandlerId> handlers_;
};

}  // namespace seabed
