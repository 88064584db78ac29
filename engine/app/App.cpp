#include "engine/app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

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

scenario::Services scenarioServices(const Flags& f, scenario::Recorder& rec) {
  scenario::Services s;
  s.click = [](Object o, std::shared_ptr<Component> c) { return ui::clickForScenario(o, c); };
  s.text = [](Object o, std::shared_ptr<Component> c) { return ui::textOf(o, c); };
  s.interactable = [](Object o, std::shared_ptr<Component> c) { return ui::interactableOf(o, c); };
  s.screenshot = [](const std::filesystem::path& p) { return render::screenshot(p); };
  s.listenerVolume = [] { return audio::listenerVolume(); };
  s.stateHash = [] { return stateHashHex(); };
  s.resizeScreen = [](int w, int h) { render::resizeScreen(w, h); };
  if (rec.recording()) {
    s.beforeFrame = [&rec](float dt) { rec.beforeFrame(dt); };
    s.afterFrame = [&rec] { rec.afterFrame(); };
  }
  if (f.noRender) s.screenshotRefused = "screenshot refused: nothing is drawn with --no-render";
  return s;
}

bool readableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path);
  return in.good();
}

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
}

void runFrames(const Flags& flags, long long maxFrames) {
  scenario::Recorder none;
  runFrames(flags, maxFrames, none);
}

void runFrames(const Flags& flags, long long maxFrames, scenario::Recorder& recorder) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (long long n = 0; (maxFrames < 0 || n < maxFrames) && !engine::quitRequested(); ++n) {
    float dt = flags.dt;
    if (!engine::headless()) {
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A stall (a dragged window, a breakpoint) must not fast-forward the game.
      dt = std::min(std::max(dt, 0.0005f), 0.1f);
    }
    recorder.beforeFrame(dt);
    engine::frame(dt);
    recorder.afterFrame();
    // F3 shows or hides the frame statistics.
    if (input::keyDown("f3")) render::setStatsOverlay(!render::statsOverlay());
  }
}

int run(int argc, char** argv, const Game& game) {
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
    std::fprintf(stderr, "--scenario needs a readable file, got \"%s\"\n", f.scenario.c_str());
    return 2;
  }
  if (!f.logFile.empty()) setLogFile(f.logFile);

  engine::setHeadless(f.headless);
  const uint64_t seed = f.seed ? *f.seed : (f.headless ? 1 : std::random_device{}());
  random::seed(seed);
  // The attract run plays on a store of its own unless told where: it must not
  // pay coins and open levels in the player's saved progress.
  const bool attract = f.scenario.empty() && f.screenshot.empty() && f.frames < 0 &&
                       (f.demo || f.headless) && game.demo;
  if (attract && f.dataDir.empty()) {
    prefs::openInMemory();
    logLine("prefs: the attract run plays on a temporary store (--data-dir keeps it)");
  } else {
    // On any trouble the store says why in one line and runs in memory.
    prefs::open(f.dataDir.empty() ? prefs::defaultDataDir() : std::filesystem::path(f.dataDir));
  }

  startSubsystems(f);
  if (game.registerScenes) game.registerScenes();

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
    runFrames(f, -1, recorder);
  }
  recorder.close();
  // Closing lets go of every object, advert and handler; no line for each.
  engine::setClosing(true);
  engine::reset();
  prefs::close();
  return code;
}

}  // namespace sb::app
