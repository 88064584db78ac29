#include "engine/app/App.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/ads/AdSdk.h"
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

scenario::Services scenarioServices() {
  scenario::Services s;
  s.click = [](Object o, std::shared_ptr<Component> c) { return ui::clickForScenario(o, c); };
  s.text = [](Object o, std::shared_ptr<Component> c) { return ui::textOf(o, c); };
  s.interactable = [](Object o, std::shared_ptr<Component> c) { return ui::interactableOf(o, c); };
  s.screenshot = [](const std::filesystem::path& p) { return render::screenshot(p); };
  s.listenerVolume = [] { return audio::listenerVolume(); };
  return s;
}

void startSubsystems(const Flags& f) {
  engine::addSubsystem(input::makeInputSubsystem());
  render::RenderConfig rc;
  rc.headless = f.headless;
  rc.width = f.width;
  rc.height = f.height;
  rc.vsync = f.vsync;
  rc.msaa = f.msaa ? 4 : 1;
  render::addRenderSubsystems(rc);
  audio::AudioConfig ac;
  ac.headless = f.headless;
  ac.mute = f.mute;
  engine::addSubsystem(audio::makeAudioSubsystem(ac));
  engine::addSubsystem(physics::makePhysicsSubsystem());
  engine::addSubsystem(ui::makeUiSubsystem());
  engine::addSubsystem(ads::makeAdsSubsystem(ads::adSettingsFromFlag(f.ads)));
  engine::addSubsystem(std::make_shared<PrefsCommit>());
}

}  // namespace

void runFrames(const Flags& flags, int maxFrames) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int n = 0; (maxFrames < 0 || n < maxFrames) && !engine::quitRequested(); ++n) {
    float dt = flags.dt;
    if (!engine::headless()) {
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A stall (a dragged window, a breakpoint) must not fast-forward the game.
      dt = std::min(std::max(dt, 0.0005f), 0.1f);
    }
    engine::frame(dt);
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
  if (!f.logFile.empty()) setLogFile(f.logFile);

  engine::setHeadless(f.headless);
  random::seed(f.seed ? *f.seed : (f.headless ? 1 : std::random_device{}()));
  std::filesystem::path dataDir =
      f.dataDir.empty() ? prefs::defaultDataDir() : std::filesystem::path(f.dataDir);
  if (!prefs::open(dataDir)) prefs::openInMemory();

  startSubsystems(f);
  if (game.registerScenes) game.registerScenes();

  std::string first = f.scene.empty() ? game.firstScene : f.scene;
  if (!scenes::loadNow(first) && first != game.firstScene) scenes::loadNow(game.firstScene);

  int code = 0;
  if (!f.scenario.empty()) {
    scenario::Result r = scenario::runFile(f.scenario, scenarioServices(), f.dt);
    code = r.failed == 0 ? 0 : 1;
  } else if (!f.screenshot.empty()) {
    runFrames(f, f.frames < 0 ? 120 : f.frames);
    if (!render::screenshot(f.screenshot)) code = 1;
  } else if (f.frames >= 0) {
    runFrames(f, f.frames);
  } else if ((f.demo || f.headless) && game.demo) {
    code = game.demo(f);
  } else {
    runFrames(f, -1);
  }
  engine::reset();
  prefs::close();
  return code;
}

}  // namespace sb::app
