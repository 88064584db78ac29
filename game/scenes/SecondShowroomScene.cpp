#include "game/scenes/SecondShowroomScene.h"

#include <string>

#include "engine/render/Render.h"
#include "game/ads/ADS.h"
#include "game/frontend/Car_Selection.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/RewardedButton.h"
#include "game/scenes/Turntable.h"
#include "game/state/AudioscriptSecond.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/CarModels.h"

namespace seabed {
namespace {

using sb::Color;
using sb::Object;
using sb::Vec3;
using sb::render::Material;
using sb::render::Mesh;
using sb::render::MeshRenderer;
using sb::render::PrimitiveShape;
using sb::ui::Anchor;
using namespace fe;

Object solid(const std::string& name, PrimitiveShape shape, Color c, Vec3 pos, Vec3 scale,
             Object parent = {}, Color glow = Color(0, 0, 0, 0)) {
  Object o = Object::create(name, parent);
  Material m = Material::create("Lit", name);
  m.setMainColor(c);
  if (glow.a > 0) m.setColor("_EmissionColor", glow);
  o.add<MeshRenderer>(Mesh::primitive(shape), m);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  return o;
}

// The hangar: a concrete floor with a painted bay, steel walls, open doors on
// the sea, hanging lamps, and the stand in the middle. Returns the stand.
Object buildHangar() {
  auto& rs = sb::render::settings();
  rs.ambientLight = Color(0.40f, 0.42f, 0.46f);
  rs.fog = true;
  rs.fogColor = Color::rgb8(22, 40, 58);
  rs.fogDensity = 0.03f;

  Object cam = Object::create("Main Camera");
  cam.setTag(ids::kTagMainCamera);
  auto& camera = cam.add<sb::render::Camera>();
  camera.clearMode = sb::render::ClearMode::Color;
  camera.backgroundColor = rs.fogColor;
  camera.fieldOfView = 44;
  cam.transform().setPosition({-6.6f, 3.3f, -8.2f});
  cam.transform().lookAt({0, 1.3f, 0.3f});
  cam.add<sb::audio::AudioListener>();

  Object sun = Object::create("KeyLight");
  auto& key = sun.add<sb::render::Light>();
  key.intensity = 1.05f;
  key.color = Color(1.0f, 0.95f, 0.88f);
  sun.transform().setEulerAngles({50, 30, 0});
  for (int i = 0; i < 3; ++i) {
    const float x = -4.0f + 4.0f * static_cast<float>(i);
    Object lamp = Object::create("Lamp" + std::to_string(i));
    auto& l = lamp.add<sb::render::Light>();
    l.type = sb::render::LightType::Point;
    l.color = Color::rgb8(255, 220, 170);
    l.intensity = 1.8f;
    l.range = 8;
    lamp.transform().setPosition({x, 4.2f, -0.5f});
    solid("Shade", PrimitiveShape::Cylinder, Color::rgb8(40, 44, 50), {0, 0.2f, 0},
          {0.8f, 0.08f, 0.8f}, lamp, Color::rgb8(255, 210, 150));
  }

  solid("Floor", PrimitiveShape::Plane, Color::rgb8(92, 98, 104), {0, 0, 0}, {4, 1, 4});
  solid("Bay", PrimitiveShape::Box, Color::rgb8(230, 180, 40), {0, 0.005f, 0}, {7.2f, 0.01f, 7.2f});
  solid("BayInside", PrimitiveShape::Box, Color::rgb8(92, 98, 104), {0, 0.01f, 0},
        {6.8f, 0.01f, 6.8f});
  solid("BackWall", PrimitiveShape::Box, Color::rgb8(64, 78, 92), {0, 3, 7.5f}, {30, 6, 0.3f});
  // The open doors: the sea and the sky beyond, lit from outside.
  solid("Sky", PrimitiveShape::Box, Color::rgb8(150, 200, 235), {2.5f, 3.3f, 7.3f}, {7, 2.6f, 0.1f},
        {}, Color::rgb8(120, 170, 210));
  solid("Sea", PrimitiveShape::Box, Color::rgb8(20, 110, 150), {2.5f, 1.0f, 7.3f}, {7, 2.0f, 0.1f},
        {}, Color::rgb8(10, 80, 120));
  for (float x : {-1.1f, 6.1f})
    solid("DoorFrame", PrimitiveShape::Box, Color::rgb8(200, 70, 40), {x, 2.4f, 7.2f},
          {0.25f, 4.8f, 0.3f});
  solid("Lintel", PrimitiveShape::Box, Color::rgb8(200, 70, 40), {2.5f, 4.7f, 7.2f},
        {7.4f, 0.3f, 0.3f});
  solid("SideWall", PrimitiveShape::Box, Color::rgb8(58, 70, 84), {8.5f, 3, 0}, {0.3f, 6, 16});

  Object stand = Object::create("Stand");
  solid("Base", PrimitiveShape::Cylinder, Color::rgb8(50, 56, 64), {0, 0.06f, 0},
        {5.8f, 0.06f, 5.8f}, stand);
  solid("Top", PrimitiveShape::Cylinder, Color::rgb8(170, 176, 184), {0, 0.16f, 0},
        {5.2f, 0.05f, 5.2f}, stand, Color::rgb8(16, 18, 22));
  solid("Ring", PrimitiveShape::Cylinder, Color::rgb8(250, 170, 40), {0, 0.11f, 0},
        {5.5f, 0.035f, 5.5f}, stand, Color::rgb8(160, 100, 20));
  return stand;
}

// Five bars along the bottom: dim slots, each with the lit bar car<N>bar on it.
void positionBars(ScreenKit& kit, Object canvas, Car_Selection& shop) {
  Object row = node(canvas, "Bars", {Anchor::Bottom, {0, 112}, {5 * 44.0f, 10}});
  Object* bars[5] = {&shop.car1bar, &shop.car2bar, &shop.car3bar, &shop.car4bar, &shop.car5bar};
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    const Place p{Anchor::Left, {static_cast<float>(i) * 44.0f + 2, 0}, {40, 10}};
    kit.image(row, "Slot" + n, p, Color::rgb8(10, 30, 50, 190), roundedTexture());
    *bars[i] = kit.image(row, "car" + n + "bar", p, colors::kGold, roundedTexture()).object();
    bars[i]->setActive(i == 0);
  }
}

// The lock picture: a card with the padlock, the price and the balance on entry.
void lockCard(ScreenKit& kit, Object canvas, Car_Selection& shop) {
  auto& card = kit.image(canvas, "Locked", {Anchor::Top, {0, -84}, {300, 96}}, colors::kCard,
                         roundedTexture());
  Object o = card.object();
  keepBelowTopBanner(o, {0, -46});  // under the heading
  kit.image(o, "Padlock", {Anchor::Left, {14, 0}, {60, 60}}, Color::white(), lockTexture());
  kit.label(o, "Caption", "LOCKED", {Anchor::Top, {36, -8}, {200, 26}}, 22);
  kit.image(o, "Coin", {Anchor::Left, {96, -8}, {30, 30}}, Color::white(), coinTexture());
  shop.car_lock = kit.label(o, "Price", "", {Anchor::Left, {132, -8}, {150, 40}}, 34, colors::kGold,
                            sb::render::HAlign::Left);
  shop.coins_text2 = kit.label(o, "Wallet", "0", {Anchor::Bottom, {72, 6}, {110, 18}}, 14,
                               Color::rgb8(170, 210, 235), sb::render::HAlign::Left);
  kit.label(o, "WalletCaption", "YOU HAVE", {Anchor::Bottom, {-42, 6}, {100, 18}}, 14,
            Color::rgb8(170, 210, 235), sb::render::HAlign::Right);
  // Under the card: what a refused unlock lacked.
  shop.shortfall_text = kit.label(canvas, "Shortfall", "", {Anchor::Top, {0, -186}, {400, 30}}, 22,
                                  Color::rgb8(255, 150, 120));
  keepBelowTopBanner(shop.shortfall_text->object(), {0, -148});
  shop.locked_img = o;
  o.setActive(false);
}

void modeButtons(ScreenKit& kit, Object canvas, Car_Selection& shop) {
  Object modes = node(canvas, "Controls", {Anchor::BottomLeft, {16, 16}, {360, 86}});
  kit.image(modes, "Shade", fill(), Color::rgb8(4, 20, 40, 170), roundedTexture());
  kit.label(modes, "Heading", "STEERING", {Anchor::Top, {0, -4}, {340, 26}}, 18,
            Color::rgb8(170, 220, 240));
  shop.accelerometer_btn =
      kit.button(modes, "Tilt", "TILT", {Anchor::BottomLeft, {10, 8}, {106, 44}}, Style::Secondary,
                 &shop, "Accelerometer", {}, 18);
  shop.control_btn = kit.button(modes, "Buttons", "BUTTONS", {Anchor::Bottom, {0, 8}, {106, 44}},
                                Style::Secondary, &shop, "ControlButtons", {}, 18);
  shop.steering_btn =
      kit.button(modes, "Wheel", "WHEEL", {Anchor::BottomRight, {-10, 8}, {106, 44}},
                 Style::Secondary, &shop, "Steering", {}, 18);
}

void screen(Audioscript& player, Car_Selection& shop) {
  ScreenKit kit(player);
  Object canvas = makeCanvas("ShowroomCanvas");
  Object top = node(canvas, "TopBar", {Anchor::Top, {0, 0}, {800, 70}});
  kit.image(top, "Shade", fill(), Color::rgb8(4, 20, 40, 150));
  // Back leads to the title of the other set of screens.
  kit.button(top, "Back", "< TITLE", {Anchor::Left, {14, 0}, {110, 44}}, Style::Dark, &shop,
             "back_btn", {}, 18);
  kit.button(top, "More", "MORE GAMES", {Anchor::Left, {134, 0}, {130, 40}}, Style::Secondary,
             &shop, "more", {}, 16);
  // The kept banner takes the bar's centre: the heading stands under it, the
  // rewarded button under the coins.
  kit.shadowLabel(canvas, "Heading", "SEA GARAGE", {Anchor::Top, {0, 0}, {300, 44}}, 34,
                  colors::kGold);
  keepHeadingBelowTopBanner(canvas, "Heading");
  kit.coinBadge(top, {Anchor::Right, {-14, 0}, {150, 44}}, &shop.coins_text);
  addRewardedButton(kit, top, {Anchor::TopRight, {-14, -76}, {104, 44}});

  lockCard(kit, canvas, shop);
  shop.prev_btn = kit.roundButton(canvas, "Prev", "<", {Anchor::Left, {20, 10}, {72, 72}},
                                  Style::Primary, &shop, "prev")
                      .object();
  shop.next_btn = kit.roundButton(canvas, "Next", ">", {Anchor::Right, {-20, 10}, {72, 72}},
                                  Style::Primary, &shop, "next")
                      .object();
  positionBars(kit, canvas, shop);

  Object* unlocks[4] = {&shop.unlock_me_btn1, &shop.unlock_me_btn2, &shop.unlock_me_btn3,
                        &shop.unlock_me_btn4};
  for (int n = 1; n <= 4; ++n) {
    auto& b = kit.button(canvas, "Unlock" + std::to_string(n), "   UNLOCK",
                         {Anchor::BottomRight, {-20, 20}, {220, 70}}, Style::Play, &shop,
                         "unlock_car_fun" + std::to_string(n), {}, 28);
    kit.image(b.object(), "Padlock", {Anchor::Left, {14, 0}, {38, 38}}, Color::white(),
              lockTexture());
    b.object().setActive(false);
    *unlocks[n - 1] = b.object();
  }
  shop.play_btn = kit.button(canvas, "Play", "PLAY", {Anchor::BottomRight, {-20, 20}, {200, 70}},
                             Style::Play, &shop, "map_selection", {}, 38)
                      .object();
  modeButtons(kit, canvas, shop);
  shop.LoadingPanel = kit.loadingOverlay("LoadingPanel");
}

}  // namespace

void buildSecondShowroomScene() {
  Object::create("AdService").add<ADS>();
  auto& player = addMusicPlayer<Audioscript>();

  Object stand = buildHangar();
  auto& shop = Object::create("Showroom").add<Car_Selection>();
  // Each car's price, as the car table and the lock labels give it.
  const auto rows = secondSetCars();
  int32_t* prices[] = {&shop.price_car1, &shop.price_car2, &shop.price_car3, &shop.price_car4};
  for (int n = 1; n < static_cast<int>(rows.size()); ++n) *prices[n - 1] = rows[n].price;
  Object* slots[] = {&shop.truck, &shop.combat, &shop.Scooter, &shop.ArmyCar, &shop.hummer};
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    Object car = Object::create(rows[i].name, stand);
    car.transform().setLocalPosition({0, 0.21f, 0});
    car.transform().setLocalEulerAngles({0, 210, 0});  // front three-quarters to the camera
    buildCarModel(rows[i], car);
    spinOnShow(car);
    car.setActive(i == 0);
    *slots[i] = car;
  }
  addTurntable(stand, 2.4f, 0.2f, Color::rgb8(255, 180, 60));
  addDisplayProp({-2.6f, 3.1f, 5.4f}, 0.8f, Color::rgb8(60, 200, 230));
  screen(player, shop);
}

}  // namespace seabed
