#include "game/frontend/Demo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Click.h"
#include "game/frontend/Level_Selection.h"
#include "game/vehicle/Autopilot.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Frames, waits, button presses and screenshots of one attract run.
class DemoRun {
 public:
  explicit DemoRun(const sb::app::Flags& flags) : flags_(flags), last_(Clock::now()) {}

  // One frame: the flags' fixed frame time headless, the measured one in a window.
  // False once the game (or the player, closing the window) asked to quit.
  bool frame() {
    if (sb::engine::quitRequested()) return false;
    float dt = flags_.dt;
    if (!sb::engine::headless()) {
      auto now = Clock::now();
      dt = std::clamp(std::chrono::duration<float>(now - last_).count(), 0.0005f, 0.1f);
      last_ = now;
    }
    sb::engine::frame(dt);
    return !sb::engine::quitRequested();
  }

  // Frames for `seconds` of unscaled time.
  bool wait(float seconds) {
    float start = sb::time::unscaledTime();
    while (sb::time::unscaledTime() - start + 1e-5f < seconds)
      if (!frame()) return false;
    return true;
  }

  // Frames until done() holds, at most `limit` seconds of unscaled time.
  bool waitFor(const std::function<bool()>& done, float limit) {
    float start = sb::time::unscaledTime();
    while (!done()) {
      if (sb::time::unscaledTime() - start > limit || !frame()) return false;
    }
    return true;
  }

  bool waitForScene(const std::string& name, float limit) {
    return waitFor([&] { return sb::scenes::activeName() == name && !sb::scenes::loadPending(); },
                   limit);
  }

  // Presses the button at `path` as a player would.
  bool press(const std::string& path) {
    sb::Object o = sb::Object::find(path);
    auto button = o ? o.get<sb::ui::Button>() : sb::Ref<sb::ui::Button>();
    if (!button) return fail("no button " + path);
    sb::ui::ClickResult r = sb::ui::clickAsPlayer(*button);
    return r.ok || fail("could not press " + path + ": " + r.reason);
  }

  // Escape, the way a player closes a full-screen advert.
  bool closeAdvert() {
    for (int i = 0; i < 10 && sb::ads::fullScreenAdShowing(); ++i) {
      sb::input::feedKey("escape", true);
      if (!frame()) return false;
      sb::input::feedKey("escape", false);
      if (!frame()) return false;
    }
    return !sb::ads::fullScreenAdShowing() || fail("the advert did not close");
  }

  bool shot(const std::string& name) {
    fs::path file = fs::path("out") / ("demo-" + name + ".png");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!sb::render::screenshot(file)) return fail("could not write " + file.string());
    shots_.push_back(file);
    return true;
  }

  bool fail(const std::string& why) {
    if (!sb::engine::quitRequested()) std::printf("demo: %s\n", why.c_str());
    return false;
  }

  const std::vector<fs::path>& shots() const { return shots_; }

 private:
  const sb::app::Flags& flags_;
  Clock::time_point last_;
  std::vector<fs::path> shots_;
};

bool titleToShowroom(DemoRun& d) {
  if (sb::scenes::activeName() != ids::kMainMenu) {
    sb::scenes::load(ids::kMainMenu);
    if (!d.waitForScene(ids::kMainMenu, 5)) return d.fail("the title did not load");
  }
  if (!d.wait(1.5f) || !d.shot("1-title") || !d.press("MenuCanvas/Play")) return false;
  // The title waits 3 s before the showroom.
  return d.waitForScene(ids::kCarSelection, 5) || d.fail("the showroom did not load");
}

bool showroomToLevels(DemoRun& d) {
  if (!d.wait(1.5f) || !d.shot("2-showroom")) return false;
  // A look at the next car, locked on a first run, and back to the first one.
  if (!d.press("ShowroomCanvas/Next") || !d.wait(1.0f) || !d.shot("3-showroom-next")) return false;
  if (!d.press("ShowroomCanvas/Prev") || !d.wait(0.5f)) return false;
  if (!d.press("ShowroomCanvas/Play")) return false;
  return d.waitForScene(ids::kLevelSelection, 5) || d.fail("the level selection did not load");
}

bool levelsToCity(DemoRun& d) {
  if (!d.wait(1.0f) || !d.shot("4-levels") || !d.press("LevelCanvas/Levels/Level0")) return false;
  return d.waitForScene(ids::kCity, 5) || d.fail("\"city\" did not load");
}

bool driveToTheFinish(DemoRun& d) {
  auto pilot = sb::findFirst<Autopilot>();
  if (!pilot) return d.fail("no autopilot in \"city\"");
  pilot->engage();
  if (!d.wait(8.0f) || !d.shot("5-drive")) return false;
  auto cleared = [] {
    sb::Object panel = sb::Object::find("PanelCanvas/LevelClearPanel");
    return panel && panel.activeInHierarchy();
  };
  // The autopilot needs well under the level's time; 120 s is a generous bound.
  if (!d.waitFor(cleared, 120)) return d.fail("the autopilot did not reach the finish");
  // The clear brings up a full-screen advert; the demo closes it as a player would.
  if (!d.wait(2.0f) || !d.closeAdvert() || !d.wait(0.5f) || !d.shot("6-clear")) return false;
  if (!d.press("PanelCanvas/LevelClearPanel/Card/Levels")) return false;
  return d.waitForScene(ids::kLevelSelectionB, 5) || d.fail("the level selection did not load");
}

bool levelsAgain(DemoRun& d) {
  // Long enough for the large banner to come in.
  return d.wait(1.5f) && d.shot("7-levels-after");
}

void report(const DemoRun& d) {
  std::printf("demo: %zu screenshots in %s:\n", d.shots().size(),
              fs::absolute("out").lexically_normal().string().c_str());
  for (const fs::path& p : d.shots()) std::printf("  %s\n", p.filename().string().c_str());
  auto get = [](const std::string& key) { return sb::prefs::getInt(key); };
  std::string cars;
  for (int n = 1; n <= 5; ++n)
    if (get(keys::lockedCar(n)) == 1) cars += " " + std::to_string(n);
  std::printf(
      "demo: stored progress: coins %d, unlocked_levels %d (levels 0 to %d open), "
      "selectedCar %d, levelnum %d, controls %d, audio %d, cars unlocked: 0%s\n",
      get(keys::kCoins), get(keys::kUnlockedLevels), std::max(0, get(keys::kUnlockedLevels)),
      get(keys::kSelectedCar), get(keys::kLevelNum), get(keys::kControls), get(keys::kAudio),
      cars.c_str());
  std::string where =
      sb::prefs::filePath().empty() ? std::string("memory only") : sb::prefs::filePath().string();
  std::printf("demo: progress kept in %s\n", where.c_str());
  std::fflush(stdout);
}

}  // namespace

int runDemo(const sb::app::Flags& flags) {
  DemoRun d(flags);
  std::printf(
      "demo: title, showroom, level selection, level 0 of \"city\" by the autopilot, "
      "level selection\n");
  std::fflush(stdout);
  bool ok = titleToShowroom(d) && showroomToLevels(d) && levelsToCity(d) && driveToTheFinish(d) &&
            levelsAgain(d);
  if (ok) {
    auto screen = sb::findFirst<Level_Selection>();
    bool open = screen && screen->levlock.size() > 0 && !screen->levlock[0].activeInHierarchy();
    std::printf("demo: back at the level selection, level 1 %s\n", open ? "open" : "still locked");
    ok = open;
  }
  report(d);
  // Closing the window ends the run early; that is the player's choice, not a failure.
  if (sb::engine::quitRequested()) return 0;
  return ok ? 0 : 1;
}

}  // namespace seabed
