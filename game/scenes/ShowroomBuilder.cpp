#include "game/scenes/ShowroomBuilder.h"

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "game/ads/ADS.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/RewardedButton.h"
#include "game/scenes/Turntable.h"
#include "game/state/Identifiers.h"

namespace seabed::showroom {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;
using namespace fe;

void addAdService() {
  Object::create("AdService").add<ADS>();
}

void room(const Room& room) {
  auto& rs = sb::render::settings();
  rs.ambientLight = room.haze.ambient;
  rs.fog = true;
  rs.fogColor = room.haze.fog;
  rs.fogDensity = room.haze.density;

  Object cam = Object::create("Main Camera");
  cam.setTag(ids::kTagMainCamera);
  auto& camera = cam.add<sb::render::Camera>();
  camera.clearMode = sb::render::ClearMode::Color;
  camera.backgroundColor = rs.fogColor;
  camera.fieldOfView = room.camera.fieldOfView;
  cam.transform().setPosition(room.camera.at);
  cam.transform().lookAt(room.camera.lookAt);
  cam.add<sb::audio::AudioListener>();

  Object sun = Object::create("KeyLight");
  auto& key = sun.add<sb::render::Light>();
  key.intensity = room.key.intensity;
  key.color = room.key.color;
  sun.transform().setEulerAngles(room.key.angles);
}

void cars(Object stand, const Look& look, std::span<Object* const> slots,
          std::span<const char* const> names, const std::function<void(int, Object)>& build) {
  for (size_t i = 0; i < slots.size(); ++i) {
    Object car = Object::create(names[i], stand);
    car.transform().setLocalPosition({0, 0.21f, 0});
    car.transform().setLocalEulerAngles({0, look.carYaw, 0});
    build(static_cast<int>(i), car);
    spinOnShow(car);
    car.setActive(i == 0);
    *slots[i] = car;
  }
  addTurntable(stand, look.studs.radius, 0.2f, look.studs.color);
  addDisplayProp(look.prop.at, look.prop.size, look.prop.color);
}

Screen frame(sb::Component& clickPlayer) {
  Screen s{ScreenKit(clickPlayer), makeCanvas("ShowroomCanvas"), {}};
  s.top = node(s.canvas, "TopBar", {Anchor::Top, {0, 0}, {800, 70}});
  s.kit.image(s.top, "Shade", fill(), Color::rgb8(4, 20, 40, 150));
  return s;
}

void heading(Screen& s, const Look& look, sb::Ref<sb::ui::Label>* coins) {
  // The kept banner takes the bar's centre: the heading stands under it, the
  // rewarded button under the coins.
  s.kit.shadowLabel(s.canvas, "Heading", look.heading.text, {Anchor::Top, {0, 0}, {300, 44}},
                    look.heading.size, colors::kGold);
  keepHeadingBelowTopBanner(s.canvas, "Heading");
  s.kit.coinBadge(s.top, {Anchor::Right, {-14, 0}, {150, 44}}, coins);
  addRewardedButton(s.kit, s.top, {Anchor::TopRight, {-14, -76}, {104, 44}});
}

void browse(Screen& s, sb::Component& shop, Object* prev, Object* next) {
  *prev = s.kit
              .roundButton(s.canvas, "Prev", "<", {Anchor::Left, {20, 10}, {72, 72}},
                           Style::Primary, &shop, "prev")
              .object();
  *next = s.kit
              .roundButton(s.canvas, "Next", ">", {Anchor::Right, {-20, 10}, {72, 72}},
                           Style::Primary, &shop, "next")
              .object();
}

void unlockAndPlay(Screen& s, sb::Component& shop, std::span<Object* const> unlocks,
                   const std::function<std::string(int)>& op, const std::string& playOp,
                   Object* play) {
  for (size_t i = 0; i < unlocks.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    auto& b = s.kit.button(s.canvas, "Unlock" + std::to_string(n), "   UNLOCK",
                           {Anchor::BottomRight, {-20, 20}, {220, 70}}, Style::Play, &shop, op(n),
                           {}, 28);
    s.kit.image(b.object(), "Padlock", {Anchor::Left, {14, 0}, {38, 38}}, Color::white(),
                lockTexture());
    b.object().setActive(false);
    *unlocks[i] = b.object();
  }
  *play = s.kit
              .button(s.canvas, "Play", "PLAY", {Anchor::BottomRight, {-20, 20}, {200, 70}},
                      Style::Play, &shop, playOp, {}, 38)
              .object();
}

void modes(Screen& s, sb::Component& shop, const Mode (&choices)[3]) {
  Object panel = node(s.canvas, "Controls", {Anchor::BottomLeft, {16, 16}, {360, 86}});
  s.kit.image(panel, "Shade", fill(), Color::rgb8(4, 20, 40, 170), roundedTexture());
  s.kit.label(panel, "Heading", "STEERING", {Anchor::Top, {0, -4}, {340, 26}}, 18,
              Color::rgb8(170, 220, 240));
  // The chosen mode's button is the one the showroom greys: drawn lit, as chosen.
  const Place places[3] = {{Anchor::BottomLeft, {10, 8}, {106, 44}},
                           {Anchor::Bottom, {0, 8}, {106, 44}},
                           {Anchor::BottomRight, {-10, 8}, {106, 44}}};
  for (int i = 0; i < 3; ++i)
    *choices[i].button = s.kit.choiceButton(panel, choices[i].name, choices[i].text, places[i],
                                            &shop, choices[i].op);
}

}  // namespace seabed::showroom
