// What the page's game shows, for the browser tests (web build only): the scene,
// the screen, every shown button with its label and place, the on-screen driving
// controls, the shown banners and the stored coins, as one line of JSON from
// seabed_probe(); and seabed_scenario_line(), which runs one line of the scenario
// language against the running game between two frames (`show TARGET.FIELD`,
// `expect ...`; its output goes to the console).
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/Scenario.h"
#include "engine/ui/Ui.h"
#include "engine/vehiclepkg/DrivingControls.h"

namespace sb::app {
namespace {

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string rectJson(const render::Rect& r) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f", r.x, r.y, r.w, r.h);
  return buf;
}

std::string pathOf(Object o) {
  std::string p = o.name();
  for (Object q = o.parent(); q.alive(); q = q.parent()) p = q.name() + "/" + p;
  return p;
}

}  // namespace
}  // namespace sb::app

// Rectangles are in pixels from the bottom left of the screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* seabed_probe() {
  using namespace sb;
  static std::string out;
  const Vec2 screen = input::screenSize();
  out = "{\"scene\":" + app::quoted(scenes::activeName());
  out += ",\"width\":" + std::to_string(static_cast<int>(screen.x));
  out += ",\"height\":" + std::to_string(static_cast<int>(screen.y));
  out += ",\"coins\":" + std::to_string(prefs::getInt("coins"));
  out += ",\"fullScreenAd\":" + std::string(ads::fullScreenAdShowing() ? "true" : "false");
  out += ",\"buttons\":[";
  bool first = true;
  for (auto& b : findAll<ui::Button>()) {
    Object o = b->object();
    if (!o.activeInHierarchy() || !b->isActiveAndEnabled()) continue;
    auto place = ui::placeOf(o);
    if (!place) continue;
    auto text = ui::textOf(o, nullptr);
    out += first ? "{" : ",{";
    first = false;
    out +=
        "\"path\":" + app::quoted(app::pathOf(o)) + ",\"text\":" + app::quoted(text.value_or(""));
    out += ",\"interactable\":" + std::string(b->interactable ? "true" : "false") + "," +
           app::rectJson(place->rect) + "}";
  }
  out += "],\"controls\":[";
  first = true;
  for (auto& c : findAll<vehiclepkg::DrivingControls>()) {
    const std::pair<const char*, Object> parts[] = {{"gas", c->gas},
                                                    {"brake", c->brake},
                                                    {"left", c->leftButton},
                                                    {"right", c->rightButton},
                                                    {"wheel", c->wheel}};
    for (const auto& [name, o] : parts) {
      if (!o.alive() || !o.activeInHierarchy()) continue;
      auto place = ui::placeOf(o);
      if (!place) continue;
      out += (first ? "{\"name\":\"" : ",{\"name\":\"") + std::string(name) + "\"," +
             app::rectJson(place->rect) + "}";
      first = false;
    }
  }
  out += "],\"banners\":[";
  first = true;
  for (const auto& v : ads::visibleBanners()) {
    out += (first ? "{" : ",{") + app::rectJson(v.rect) + "}";
    first = false;
  }
  out += "]}";
  return out.c_str();
}

// The number of failed expectations of the line (0: it held).
extern "C" EMSCRIPTEN_KEEPALIVE int seabed_scenario_line(const char* line) {
  sb::scenario::Services services;
  services.text = [](sb::Object o, std::shared_ptr<sb::Component> c) {
    return sb::ui::textOf(o, c);
  };
  services.interactable = [](sb::Object o, std::shared_ptr<sb::Component> c) {
    return sb::ui::interactableOf(o, c);
  };
  return sb::scenario::runText(line, "page", services).failed;
}
#endif
