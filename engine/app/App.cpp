#include "engine/app/App.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/ads/AdSdk.h"
#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/scenario/Scenario.h"
#include "engine/ui/Ui.h"

namespace sb::app {
namespace {

// Makes the frame's preference writes durable at the end of every frame.
class PrefsCommit : public Subsystem {
 public:
  const char* name() const override { return "prefs"; }
  int order() const override { return 2000; }
  void endFrame() override { prefs::commitFrame(); }
};

// F3 shows or hides the frame statistics, in a window, a scenario or a replay
// alike; just before the GUI pass draws the overlay.
class StatsKey : public Subsystem {
 public:
  const char* name() const override { return "stats key"; }
  int order() const override { return 999; }
  void gui() override {
    if (input::keyDown("f3")) render::setStatsOverlay(!render::statsOverlay());
  }
};

scenario::Services scenarioServices(const Flags& f, scenario::Recorder& rec) {
  scenario::Services s;
  s.click = [](Object o, std::shared_ptr<Component> c) { return ui::clickForScenario(o, c); };
  s.text = [](Object o, std::shared_ptr<Component> c) { return ui::textOf(o, c); };
  s.interactable = [](Object o, std::shared_ptr<Component> c) { return ui::interactableOf(o, c); };
  s.screenshot = [](const std::filesystem::path& p) { return render::screenshot(p); };
  s.listenerVolume = [] { return audio::listenerVolume(); };
  s.stateHash = [] { return stateHashHex(); };
  s.bodyHash = [] { return bodyHashHex(); };
  s.resizeScreen = [](int w, int h) { render::resizeScreen(w, h); };
  if (rec.recording()) {
    s.beforeFrame = [&rec](float dt) { rec.beforeFrame(dt); };
    s.afterFrame = [&rec] { rec.afterFrame(); };
  }
  if (f.noRender) s.screenshotRefused = "screenshot refused: nothing is drawn with --no-render";
  return s;
}

// The error_code overload reports a file system error as false instead of throwing. Directories
// fail the first test, and opening the file then shows whether it can be read.
bool readableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path);
  return in.good();
}

// Why `file` cannot take the log or a recording, or empty when it can: it must be
// a regular file or not there yet, and open for writing at once (a named pipe with
// nobody reading would hold the start-up for good, so nothing waits for one).
std::string unwritable(const std::string& file) {
  std::error_code ec;
  const auto st = std::filesystem::status(file, ec);
  if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
    return "it is not a regular file";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  struct stat opened {};
  const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
  ::close(fd);
  return regular ? std::string() : "it is not a regular file";
}

// The files a run writes are checked before anything starts: one line and exit 2
// for one that cannot be written, rather than a run that silently keeps nothing.
bool outputsUsable(const Flags& f) {
  for (auto [flag, file] : {std::pair{"--log", &f.logFile}, std::pair{"--record", &f.record}}) {
    if (file->empty()) continue;
    const std::string why = unwritable(*file);
    if (why.empty()) continue;
    std::fprintf(stderr, "flag %s cannot write %s: %s\n", flag, shownValue(*file).c_str(),
                 why.c_str());
    return false;
  }
  std::error_code ec;
  if (!f.record.empty() && !f.scenario.empty() &&
      std::filesystem::equivalent(f.record, f.scenario, ec)) {
    std::fprintf(stderr, "flag --record names the scenario being run, %s: it would be lost\n",
                 shownValue(f.scenario).c_str());
    return false;
  }
  return true;
}


#ifdef __EMSCRIPTEN__
// A run that ends (a scenario, a screenshot, --frames) tells the page how.
// clang-format off
EM_JS(void, finishedInPage, (int code), {
  if (Module.seabedFinished) Module.seabedFinished(code);
});
// clang-format on

// In a page the browser owns the loop: a frame runs from each animation frame
// (the display's rate; none while the page is hidden) until the game quits.
struct PageLoop {
  Flags flags;
  std::chrono::steady_clock::time_point last;
};

PageLoop& pageLoop() {
  static PageLoop l;
  return l;
}

void pageFrame() {
  PageLoop& l = pageLoop();
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - l.last).count();
  l.last = now;
  // Back from a hidden page, or a slow frame: the game does not fast-forward.
  dt = std::min(std::max(dt, 0.0005f), 0.1f);
  engine::frame(dt);
  if (!engine::quitRequested()) return;
  emscripten_cancel_main_loop();
  engine::setClosing(true);
  engine::reset();
  prefs::close();
  finishedInPage(0);
}

// Hands the loop to the browser; run() does not return from here.
[[noreturn]] void runInPage(const Flags& f) {
  pageLoop().flags = f;
  pageLoop().last = std::chrono::steady_clock::now();
  emscripten_set_main_loop(pageFrame, 0, 1);
  __builtin_unreachable();
}

#else
void finishedInPage(int) {}
#endif

}  // namespace

void startSubsystems(const Flags& f) {
  engine::addSubsystem(input::makeInputSubsystem());
  render::RenderConfig rc;
  rc.headless = f.headless;
  rc.width = f.width;
  rc.height = f.height;
  rc.vsync = f.vsync;
  rc.simulateOnly = f.noRender;
  rc.msaa = f.msaa ? 4 : 1;
  render::addRenderSubsystems(rc);
  const float fps = f.targetFps >= 0 ? f.targetFps : (f.headless ? 0.0f : 30.0f);
  render::setDynamicResolution({.targetFps = fps});
  audio::AudioConfig ac;
  ac.headless = f.headless;
  ac.mute = f.mute;
  engine::addSubsystem(audio::makeAudioSubsystem(ac));
  engine::addSubsystem(physics::makePhysicsSubsystem());
  engine::addSubsystem(anim::makeAnimSubsystem());
  engine::addSubsystem(ui::makeUiSubsystem());
  ads::AdSettings adSettings = ads::adSettingsFromFlag(f.ads);
  // A recorded window run meets its adverts where the headless replay will.
  adSettings.asHeadless = !f.record.empty();
  engine::addSubsystem(ads::makeAdsSubsystem(adSettings));
  engine::addSubsystem(std::make_shared<PrefsCommit>());
  engine::addSubsystem(std::make_shared<StatsKey>());
}

// Large blocks (screen images, the software renderer's buffers, the music) are
// mapped on their own and given back to the system when freed. By default the C
// library raises that threshold to the size of the largest block freed so far,
// after which blocks of that size come from the heap, where one block left above
// them keeps their pages resident: a long session then holds megabytes it no
// longer uses. A fixed threshold keeps them returnable.
static void keepLargeBlocksReturnable() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void runFrames(const Flags& flags, long long maxFrames) {
  // This recorder is never opened; it only lets both overloads share one loop.
  scenario::Recorder none;
  runFrames(flags, maxFrames, none);
}

void runFrames(const Flags& flags, long long maxFrames, scenario::Recorder& recorder) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // The quit request is tested before each frame, so one made during a frame ends the loop after
  // that frame is recorded. A maxFrames of 0 runs nothing.
  for (long long n = 0; (maxFrames < 0 || n < maxFrames) && !engine::quitRequested(); ++n) {
    float dt = flags.dt;
    if (!engine::headless()) {
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      // Moves to now even when dt is cut below: after a 3 s stall the game advances 0.1 s and the
      // other 2.9 s are dropped, not caught up later.
      last = now;
      // A stall (a dragged window, a breakpoint) must not fast-forward the game.
      dt = std::min(std::max(dt, 0.0005f), 0.1f);
    }
    recorder.beforeFrame(dt);
    engine::frame(dt);
    recorder.afterFrame();
  }
}

int run(int argc, char** argv, const Game& game) {
  keepLargeBlocksReturnable();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = parseFlags(args, error);
  if (!parsed) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Flags f = *parsed;
  if (f.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (!f.scenario.empty() && !readableFile(f.scenario)) {
    std::fprintf(stderr, "--scenario needs a readable file, got %s\n",
                 shownValue(f.scenario).c_str());
    return 2;
  }
  if (!outputsUsable(f)) return 2;
  if (!f.logFile.empty()) setLogFile(f.logFile);

  engine::setHeadless(f.headless);
  const uint64_t seed = f.seed ? *f.seed : (f.headless ? 1 : std::random_device{}());
  random::seed(seed);
  // The attract run plays on a store of its own unless told where: it must not
  // pay coins and open levels in the player's saved progress.
  const bool attract = f.scenario.empty() && f.screenshot.empty() && f.frames < 0 &&
                       (f.demo || f.headless) && game.demo;
  // A scenario (a replayed recording begins with "prefs clear") likewise.
  if (attract && f.dataDir.empty()) {
    prefs::openInMemory();
    logLine("prefs: the attract run plays on a temporary store (--data-dir keeps it)");
  } else if (!f.scenario.empty() && f.dataDir.empty()) {
    prefs::openInMemory();
    logLine("prefs: the scenario plays on a temporary store (--data-dir keeps it)");
  } else {
    // On any trouble the store says why in one line and runs in memory.
    prefs::open(f.dataDir.empty() ? prefs::defaultDataDir() : std::filesystem::path(f.dataDir));
  }

  if (game.registerScenes) game.registerScenes();
  if (!f.scene.empty() && !scenes::isRegistered(f.scene)) {
    std::fprintf(stderr, "flag --scene names no scene of the game: %s (use --help)\n",
                 shownValue(f.scene).c_str());
    engine::reset();
    prefs::close();
    return 2;
  }
  startSubsystems(f);

  scenario::Recorder recorder;
  if (!f.record.empty()) recorder.open(f.record, seed, [] { return stateHashHex(); });
  std::string first = f.scene.empty() ? game.firstScene : f.scene;
  if (!scenes::loadNow(first) && first != game.firstScene) scenes::loadNow(game.firstScene);
  recorder.started(scenes::activeName());

  int code = 0;
  if (!f.scenario.empty()) {
    scenario::Result r = scenario::runFile(f.scenario, scenarioServices(f, recorder), f.dt);
    code = r.failed == 0 ? 0 : 1;
  } else if (!f.screenshot.empty()) {
    runFrames(f, f.frames < 0 ? 120 : f.frames, recorder);
    if (!render::screenshot(f.screenshot)) code = 1;
  } else if (f.frames >= 0) {
    runFrames(f, f.frames, recorder);
  } else if (attract) {
    code = game.demo(f);
  } else {
#ifdef __EMSCRIPTEN__
    if (!recorder.recording()) runInPage(f);
#endif
    runFrames(f, -1, recorder);
  }
  recorder.close();
  // Closing lets go of every object, advert and handler; no line for each.
  engine::setClosing(true);
  engine::reset();
  prefs::close();
  finishedInPage(code);
  return code;
}

// A run's flags and loop live on its stack.
SB_AREA_RESET(app, nullptr);

}  // namespace sb::app
