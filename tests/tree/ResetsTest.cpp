// One reset: every engine area registers its own with the core, and
// engine::reset() alone brings each back to how a fresh run finds it. This program
// links every area whole, so an area that registers no reset shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/ads/AdSdk.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/links/Links.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/share/Share.h"
#include "engine/vehiclepkg/VehiclePackage.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

TEST(AreaResets, EveryEngineAreaRegistersOne) {
  const std::vector<std::string> list = engine::areaResets();
  const std::set<std::string> registered(list.begin(), list.end());
  EXPECT_EQ(registered.size(), list.size()) << "an area registers twice";
  int areas = 0;
  for (const auto& e : fs::directory_iterator("engine")) {
    if (!e.is_directory()) continue;
    const std::string area = e.path().filename().string();
    // The maths sits below the core, keeps no state and cannot register.
    if (area == "math") continue;
    ++areas;
    EXPECT_TRUE(registered.count(area))
        << "engine/" << area << " registers no reset: add SB_AREA_RESET(" << area
        << ", ...) where its state lives (nullptr when it keeps none)";
  }
  EXPECT_GT(areas, 10) << "run from the source tree";
}

TEST(AreaResets, OneResetBringsEveryAreaBack) {
  engine::reset();
  setLogToStderr(false);
  prefs::setInt("coins", 70);
  input::feedKey("space", true);
  vehiclepkg::setSteerByWheel(true);
  audio::setListenerVolume(0.25f);
  physics::setGravity({0, -1, 0});
  physics::setLayerCollision(3, 5, false);
  render::settings().fog = true;
  std::string opened;
  links::setOpener([&](const std::string& l) {
    opened = l;
    return true;
  });
  share::shareToClipboard("kept");
  time::setTimeScale(0);

  engine::reset();
  setLogToStderr(true);
  engine::frame(1 / 60.f);
  EXPECT_EQ(prefs::getInt("coins"), 0) << "prefs";
  EXPECT_FALSE(input::key("space")) << "input";
  EXPECT_FALSE(vehiclepkg::steerByWheel()) << "vehiclepkg";
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 1) << "audio";
  EXPECT_FLOAT_EQ(physics::gravity().y, -9.81f) << "physics";
  EXPECT_TRUE(physics::layersCollide(3, 5)) << "physics";
  EXPECT_FALSE(render::settings().fog) << "render";
  EXPECT_EQ(share::clipboardText(), "") << "share";
  EXPECT_FLOAT_EQ(time::timeScale(), 1) << "core";
  links::setOpener({});
  engine::reset();
}

}  // namespace
}  // namespace sb
