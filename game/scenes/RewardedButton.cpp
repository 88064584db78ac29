#include "game/scenes/RewardedButton.h"

namespace seabed {

using sb::Object;
using sb::ui::Anchor;

RewardedCoins& addRewardedButton(fe::ScreenKit& kit, Object parent, const fe::Place& place,
                                 std::optional<fe::Place> badge) {
  const float h = place.size.y;
  // Blanks before the text leave room for the coin.
  auto& b =
      kit.button(parent, "WatchAd", "    +50", place, fe::Style::Play, nullptr, "", {}, h * 0.5f);
  Object o = b.object();
  // The coin on the left; a small "VIDEO" under the number says what pays it.
  kit.image(o, "Coin", {Anchor::Left, {6, 0}, {h - 14, h - 14}}, sb::Color::white(),
            fe::coinTexture());
  kit.label(o, "Video", "VIDEO", {Anchor::Bottom, {h * 0.3f, 1}, {place.size.x - h, 11}}, 10,
            fe::colors::kInk);
  auto& rc = o.add<RewardedCoins>();
  rc.watch_btn = b;
  b.addCall(rc, "watch");
  if (badge) {
    sb::Ref<sb::ui::Label> amount;
    kit.coinBadge(parent, *badge, &amount);
    rc.coins = amount;
  }
  b.interactable = false;  // until a video has loaded
  return rc;
}

}  // namespace seabed
