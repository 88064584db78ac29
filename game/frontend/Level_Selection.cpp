/*
 * Runs a two-page level menu over the stored progress. Creation sets the lock overlays once from
 * the saved unlock count, while each frame refreshes the volume and matches panels and browse
 * buttons to my_car. The browse handlers therefore only change my_car, and the two exits request a
 * scene load and then hide the banner.
 */
#include "game/frontend/Level_Selection.h"

#include <string>

#include "engine/links/BuildLinks.h"
#include "engine/links/Links.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/AdCalls.h"
#include "game/frontend/SoundSetting.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(Level_Selection) {
  r.field("loadingPanel", &Level_Selection::loadingPanel)
      .field("levlock", &Level_Selection::levlock)
      .field("my_car", &Level_Selection::my_car)
      .field("panel1", &Level_Selection::panel1)
      .field("panel2", &Level_Selection::panel2)
      .field("nnext", &Level_Selection::nnext)
      .field("pprev", &Level_Selection::pprev)
      .field("add_watched", &Level_Selection::add_watched);
  r.op("LevelSelection", &Level_Selection::LevelSelection)
      .op("next", &Level_Selection::next)
      .op("prev", &Level_Selection::prev)
      .op("BackBtn", &Level_Selection::BackBtn)
      .op("MORE", &Level_Selection::MORE)
      .op("rate", &Level_Selection::rate)
      .op("loading", &Level_Selection::loading);
}

void Level_Selection::onCreate() {
  loadingPanel.setActive(false);
  // Overlay i guards level i + 1.
  const int32_t unlocked = sb::prefs::getInt(keys::kUnlockedLevels);
  // Overlay 0 belongs to level 1 and overlay 1 to level 2, so level 0 has no overlay. The locks
  // are set only here, so progress stored later shows when the screen is next created.
  for (int i = 0; i < levlock.size(); ++i) levlock[i].setActive(!keys::levelOpen(unlocked, i + 1));
  sb::logLine(std::to_string(sb::prefs::getInt(keys::kLevelNumB)) + "     " +
              std::to_string(unlocked));
  callAds(&ADS::RequestBannerBARABottomLeft, "RequestBannerBARABottomLeft");
}

void Level_Selection::onFrame() {
  refreshListenerVolume();
  showPage();
}

void Level_Selection::showPage() {
  // Browse buttons, then pages; other values of my_car leave everything as it is.
  struct Row {
    bool next, prev, page1, page2;
  };
  // The row index is my_car: page 0 offers only next, page 1 only prev. Rows 2 to 4 show neither
  // panel.
  static constexpr Row kRows[] = {
      {true, false, true, false}, {false, true, false, true},  {true, true, false, false},
      {true, true, false, false}, {false, true, false, false},
  };
  if (my_car < 0 || my_car > 4) return;
  const Row& row = kRows[my_car];
  nnext.setActive(row.next);
  pprev.setActive(row.prev);
  panel1.setActive(row.page1);
  panel2.setActive(row.page2);
}

void Level_Selection::LevelSelection(int level) {
  loadingPanel.setActive(true);
  // Stored before the load is requested, so the gameplay scene can find the level when it starts.
  sb::prefs::setInt(keys::kLevelNumB, level);
  sb::scenes::load(ids::kIndexGameplayB);
  callAds(&ADS::HideBannerbaraleft, "HideBannerbaraleft");
}

void Level_Selection::next() {
  // Only the index moves here; showPage hides nnext on page 1, which keeps button presses within
  // pages 0 and 1.
  if (my_car < 0 || my_car > 4) return;
  ++my_car;
}

// There is no page before the first: from page 0 prev does nothing (stepping to -1
// would leave the screen on a page that no browse button leads back from).
void Level_Selection::prev() {
  if (my_car < 1 || my_car > 4) return;
  --my_car;
}

void Level_Selection::BackBtn() {
  sb::scenes::load(ids::kCarSelectionB);
  callAds(&ADS::HideBannerbaraleft, "HideBannerbaraleft");
}

void Level_Selection::MORE() {
  sb::links::openUrl(sb::links::build::developerPageLinkB);
}
void Level_Selection::rate() {
  sb::links::openUrl(sb::links::build::rateLinkB);
}

void Level_Selection::loading() {
  // A non-zero add_watched set beforehand turns the call off from the start.
  if (add_watched != 0) return;
  add_watched = 1;
  callAds(&ADS::RequestBannerBARABottomLeft, "RequestBannerBARABottomLeft");
  sb::time::setTimeScale(0);
}

}  // namespace seabed
