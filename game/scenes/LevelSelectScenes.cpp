#include "game/scenes/LevelSelectScenes.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "game/ads/ADS.h"
#include "game/frontend/Level_Selection.h"
#include "game/frontend/levelselection.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/Courses.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/RewardedButton.h"
#include "game/state/AudioScript.h"
#include "game/state/AudioscriptSecond.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;
using namespace fe;

// A level tile: the level's number as the player counts (from 1) and its time.
sb::ui::Button& levelTile(ScreenKit& kit, Object parent, int set, int level, const Place& p,
                          sb::Component& screen) {
  // The handler gets the level counted from 0, as does the object's name; only the label below
  // adds 1. The button's own text stays empty because two labels of different sizes take its
  // place.
  auto& b = kit.button(parent, "Level" + std::to_string(level), "", p, Style::Secondary, &screen,
                       "LevelSelection", level);
  kit.label(b.object(), "Number", std::to_string(level + 1),
            {Anchor::Center, {0, 12}, {p.size.x, 60}}, 52, colors::kInk);
  // The cast drops any fraction of a second. A limit of 65 gives 65 / 60 = 1 and 65 % 60 = 5, and
  // the added zero makes it 1:05.
  int t = static_cast<int>(courses::timeLimit(set, level));
  std::string time =
      std::to_string(t / 60) + ":" + (t % 60 < 10 ? "0" : "") + std::to_string(t % 60);
  kit.label(b.object(), "Time", "TIME  " + time, {Anchor::Bottom, {0, 10}, {p.size.x, 24}}, 16,
            Color::rgb8(20, 60, 100));
  return b;
}

// Tiles of levels first..last-1 in rows of up to `perRow`, centred on parent.
void tiles(ScreenKit& kit, Object parent, int set, int first, int last, int perRow,
           sb::Component& screen, std::vector<Object>& out) {
  const float w = 120, h = 120, gap = 22;
  int count = last - first;
  int rows = (count + perRow - 1) / perRow;
  for (int k = 0; k < count; ++k) {
    int row = k / perRow, col = k % perRow;
    // A short last row is centred by its own length. Five tiles with perRow 3 make two rows: x is
    // -142, 0, 142 in the first and -71, 71 in the second, while y is 71 and then -71.
    int inRow = std::min(perRow, count - row * perRow);
    float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * (w + gap);
    float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (h + gap);
    // Indexed by level, not by position on this parent, so two pages can fill one vector. The
    // caller must size it to hold at least `last` entries.
    out[static_cast<size_t>(first + k)] =
        levelTile(kit, parent, set, first + k, {Anchor::Center, {x, y}, {w, h}}, screen).object();
  }
}

// Lock overlay i over the tile of level i + 1.
sb::Array<Object> locks(ScreenKit& kit, const std::vector<Object>& tileObjects) {
  sb::Array<Object> out;
  // Starts at 1 because level 0 gets no lock, which puts the lock of level 1 at index 0. A lock is
  // a sibling of its tile, so it sits on the same page and is hidden with it.
  for (size_t level = 1; level < tileObjects.size(); ++level)
    out.push_back(kit.lockOver(tileObjects[level], "Lock"));
  return out;
}

// The highest level of a set of n that the frontier has opened.
int newestOpenLevel(int n) {
  const int32_t frontier = sb::prefs::getInt(keys::kUnlockedLevels);
  int newest = 0;
  for (int level = 1; level < n; ++level)
    if (keys::levelOpen(frontier, level)) newest = level;
  return newest;
}

void header(ScreenKit& kit, Object canvas, sb::Component& screen, const char* backOp,
            const std::string& subtitle) {
  kit.backdrop(canvas);
  kit.roundButton(canvas, "Back", "<", {Anchor::TopLeft, {14, -12}, {52, 52}}, Style::Dark, &screen,
                  backOp);
  // Under the kept banner at the top centre.
  kit.shadowLabel(canvas, "Heading", "SELECT LEVEL", {Anchor::Top, {0, 0}, {420, 48}}, 40,
                  colors::kGold);
  keepHeadingBelowTopBanner(canvas, "Heading");
  auto& sub = kit.label(canvas, "Subtitle", subtitle, {Anchor::Top, {0, -48}, {500, 26}}, 18,
                        Color::rgb8(200, 236, 250));
  // Repeats the offset given to the label: the heading is 48 dp high, so the subtitle starts right
  // below it.
  keepBelowTopBanner(sub.object(), {0, -48});
}

}  // namespace

void buildLevelSelectionScene() {
  Object::create("AdService").add<ADS>();  // for the rewarded video
  auto& player = addMusicPlayer<AudioScript>();
  auto& screen = Object::create("LevelSelection").add<levelselection>();
  ScreenKit kit(player);
  Object canvas = makeCanvas("LevelCanvas");
  header(kit, canvas, screen, "back", "CITY SHORE - clear a level to open the next");
  int n = courses::levelCount(courses::kCitySet);
  std::vector<Object> tileObjects(static_cast<size_t>(n));
  Object grid = node(canvas, "Levels", {Anchor::Center, {0, -30}, {760, 320}});
  // Aims at two rows but never fewer than three tiles a row. Ten levels give (10 + 1) / 2 = 5 a
  // row, 5 * 120 + 4 * 22 = 688 dp wide, which fits the 760 dp grid.
  tiles(kit, grid, courses::kCitySet, 0, n, std::max(3, (n + 1) / 2), screen, tileObjects);
  screen.levlock = locks(kit, tileObjects);
  addRewardedButton(kit, canvas, {Anchor::TopRight, {-16, -14}, {104, 44}},
                    Place{Anchor::TopRight, {-130, -14}, {130, 44}});
  screen.loadingPanel = kit.loadingOverlay("LoadingPanel");
}

void buildSecondLevelSelectionScene() {
  Object::create("AdService").add<ADS>();
  auto& player = addMusicPlayer<Audioscript>();
  auto& screen = Object::create("LevelSelection").add<Level_Selection>();
  ScreenKit kit(player);
  Object canvas = makeCanvas("LevelCanvas");
  header(kit, canvas, screen, "BackBtn", "SEA RUN - clear a level to open the next");
  int n = courses::levelCount(courses::kSeaRunSet);
  int perPage = (n + 1) / 2;
  std::vector<Object> tileObjects(static_cast<size_t>(n));
  // The pages sit right of the centre: the large banner takes the bottom left.
  screen.panel1 = node(canvas, "Page1", {Anchor::Center, {60, -10}, {560, 300}});
  screen.panel2 = node(canvas, "Page2", {Anchor::Center, {60, -10}, {560, 300}});
  tiles(kit, screen.panel1, courses::kSeaRunSet, 0, perPage, 3, screen, tileObjects);
  tiles(kit, screen.panel2, courses::kSeaRunSet, perPage, n, 3, screen, tileObjects);
  screen.levlock = locks(kit, tileObjects);
  screen.pprev = kit.roundButton(canvas, "Prev", "<", {Anchor::Left, {110, -10}, {64, 64}},
                                 Style::Primary, &screen, "prev")
                     .object();
  screen.nnext = kit.roundButton(canvas, "Next", ">", {Anchor::Right, {-20, -10}, {64, 64}},
                                 Style::Primary, &screen, "next")
                     .object();
  screen.panel2.setActive(false);
  screen.pprev.setActive(false);
  // Open on the page that holds the newest open level.
  screen.my_car = newestOpenLevel(n) >= perPage ? 1 : 0;
  // Under RATE: the kept banner takes the top centre.
  kit.button(canvas, "More", "MORE", {Anchor::TopRight, {-16, -64}, {120, 44}}, Style::Secondary,
             &screen, "MORE", {}, 18);
  kit.button(canvas, "Rate", "RATE", {Anchor::TopRight, {-16, -14}, {120, 44}}, Style::Secondary,
             &screen, "rate", {}, 18);
  // Bottom right: the large banner takes the bottom left.
  addRewardedButton(kit, canvas, {Anchor::BottomRight, {-16, 12}, {104, 44}},
                    Place{Anchor::BottomRight, {-130, 12}, {130, 44}});
  screen.loadingPanel = kit.loadingOverlay("LoadingPanel");
}

}  // namespace seabed
