#include "game/scenes/ShowroomScene.h"

#include "engine/render/Render.h"
#include "game/ads/ADS.h"
#include "game/frontend/ShowroomCaptions.h"
#include "game/frontend/carselection.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/RewardedButton.h"
#include "game/scenes/Turntable.h"
#include "game/state/AudioScript.h"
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
             Object parent = {}) {
  Object o = Object::create(name, parent);
  Material m = Material::create("Lit", name);
  m.setMainColor(c);
  o.add<MeshRenderer>(Mesh::primitive(shape), m);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  return o;
}

// The garage: a dark floor, a back wall with light strips, the round stand.
Object buildGarage() {
  auto& rs = sb::render::settings();
  rs.ambientLight = Color(0.34f, 0.40f, 0.48f);
  rs.fog = true;
  rs.fogColor = Color::rgb8(10, 34, 60);
  rs.fogDensity = 0.035f;

  Object cam = Object::create("Main Camera");
  cam.setTag(ids::kTagMainCamera);
  auto& camera = cam.add<sb::render::Camera>();
  camera.clearMode = sb::render::ClearMode::Color;
  camera.backgroundColor = rs.fogColor;
  camera.fieldOfView = 40;
  cam.transform().setPosition({5.2f, 2.6f, -6.4f});
  cam.transform().lookAt({0, 1.5f, 0.4f});  // above the car: it sits below its name and caption
  cam.add<sb::audio::AudioListener>();

  Object sun = Object::create("KeyLight");
  auto& key = sun.add<sb::render::Light>();
  key.intensity = 1.1f;
  sun.transform().setEulerAngles({48, -35, 0});
  for (int i = 0; i < 2; ++i) {
    Object spot = Object::create(i == 0 ? "SpotLeft" : "SpotRight");
    auto& l = spot.add<sb::render::Light>();
    l.type = sb::render::LightType::Point;
    l.color = i == 0 ? Color::rgb8(120, 220, 255) : Color::rgb8(255, 210, 150);
    l.intensity = 1.5f;
    l.range = 9;
    spot.transform().setPosition({i == 0 ? -3.5f : 3.5f, 3.2f, -1.5f});
  }

  solid("Floor", PrimitiveShape::Plane, Color::rgb8(28, 52, 78), {0, 0, 0}, {4, 1, 4});
  solid("BackWall", PrimitiveShape::Box, Color::rgb8(20, 44, 70), {0, 3, 7}, {30, 6, 0.3f});
  for (int i = 0; i < 5; ++i) {
    Object strip =
        solid("LightStrip" + std::to_string(i), PrimitiveShape::Box, Color::rgb8(120, 230, 255),
              {-8.0f + 4.0f * static_cast<float>(i), 3.6f, 6.8f}, {2.6f, 0.12f, 0.1f});
    strip.get<MeshRenderer>()->sharedMaterial().setColor("_EmissionColor",
                                                         Color::rgb8(80, 200, 240));
  }
  Object stand = Object::create("Stand");
  solid("Base", PrimitiveShape::Cylinder, Color::rgb8(60, 74, 92), {0, 0.06f, 0},
        {5.6f, 0.06f, 5.6f}, stand);
  // A mid grey top: under the spots a lighter one burns out to white and swallows
  // the cars' pale parts.
  solid("Top", PrimitiveShape::Cylinder, Color::rgb8(96, 110, 128), {0, 0.16f, 0},
        {5.0f, 0.05f, 5.0f}, stand);
  Object ring = solid("Ring", PrimitiveShape::Cylinder, Color::rgb8(60, 210, 230), {0, 0.11f, 0},
                      {5.3f, 0.035f, 5.3f}, stand);
  ring.get<MeshRenderer>()->sharedMaterial().setColor("_EmissionColor", Color::rgb8(30, 150, 180));
  return stand;
}

}  // namespace

void buildShowroomScene() {
  Object::create("AdService").add<ADS>();
  auto& player = addMusicPlayer<AudioScript>();

  Object stand = buildGarage();
  auto& shop = Object::create("Showroom").add<carselection>();
  // Each car's price, as the car table and the lock texts give it.
  const auto rows = firstSetCars();
  int32_t* prices[] = {&shop.pricecar1, &shop.pricecar2, &shop.pricecar3, &shop.pricecar4,
                       &shop.pricecar5};
  for (int n = 1; n < static_cast<int>(rows.size()); ++n) *prices[n - 1] = rows[n].price;
  const char* names[] = {"gadi", "sedan", "redon", "gadi4", "gadi5", "gadi6"};
  Object* slots[] = {&shop.gadi, &shop.sedan, &shop.redon, &shop.gadi4, &shop.gadi5, &shop.gadi6};
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    Object car = Object::create(names[i], stand);
    car.transform().setLocalPosition({0, 0.21f, 0});
    car.transform().setLocalEulerAngles({0, 152, 0});  // front three-quarters to the camera
    buildCarModel(rows[i], car);
    spinOnShow(car);
    car.setActive(i == 0);
    *slots[i] = car;
  }
  addTurntable(stand, 2.3f, 0.2f, Color::rgb8(120, 230, 255));
  addDisplayProp({1.4f, 2.9f, 6.0f}, 0.7f, Color::rgb8(255, 196, 60));

  ScreenKit kit(player);
  Object canvas = makeCanvas("ShowroomCanvas");
  Object top = node(canvas, "TopBar", {Anchor::Top, {0, 0}, {800, 70}});
  kit.image(top, "Shade", fill(), Color::rgb8(4, 20, 40, 150));
  kit.roundButton(top, "Back", "<", {Anchor::Left, {14, 0}, {52, 52}}, Style::Dark, &shop, "back");
  kit.button(top, "MoreApps", "MORE APPS", {Anchor::Left, {78, 0}, {130, 40}}, Style::Secondary,
             &shop, "moreapps", {}, 16);
  // The kept banner takes the bar's centre: the heading, the car's name and its
  // tagline stand under it, the rewarded button under the coins.
  kit.shadowLabel(canvas, "Heading", "GARAGE", {Anchor::Top, {0, 0}, {300, 44}}, 36, colors::kGold);
  keepHeadingBelowTopBanner(canvas, "Heading");
  kit.coinBadge(top, {Anchor::Right, {-14, 0}, {150, 44}}, &shop.coin_Text);
  addRewardedButton(kit, top, {Anchor::TopRight, {-14, -76}, {104, 44}});

  // A plain label: the name changes with the car, and a shadow copy would not follow it.
  shop.carname_Text = kit.label(canvas, "CarName", "DOZER", {Anchor::Top, {0, -46}, {500, 48}}, 40);
  keepBelowTopBanner(shop.carname_Text->object(), {0, -46});
  auto& captions = canvas.add<ShowroomCaptions>();
  captions.shop = shop;
  for (const CarTuning& row : rows) captions.taglines.push_back(row.tagline);
  captions.tagline = kit.label(canvas, "CarTagline", "", {Anchor::Top, {0, -94}, {500, 30}}, 20,
                               Color::rgb8(150, 220, 240));
  keepBelowTopBanner(captions.tagline->object(), {0, -94});
  // The price of a locked car, on a plate by the unlock button, clear of the car.
  Object plate = kit.image(canvas, "PricePlate", {Anchor::BottomRight, {-20, 100}, {220, 52}},
                           Color::rgb8(8, 30, 60, 220), roundedTexture(), false)
                     .object();
  kit.image(plate, "Coin", {Anchor::Left, {10, 0}, {38, 38}}, Color::white(), coinTexture());
  shop.carlock_Text = kit.label(plate, "CarLock", "", {Anchor::Left, {58, 0}, {150, 48}}, 30,
                                colors::kGold, sb::render::HAlign::Left);
  captions.price = shop.carlock_Text;
  // Over the plate: what a refused unlock lacked.
  shop.shortfall_text =
      kit.label(canvas, "Shortfall", "", {Anchor::BottomRight, {-20, 158}, {300, 30}}, 22,
                Color::rgb8(255, 150, 120), sb::render::HAlign::Right);
  captions.pricePlate = plate;
  plate.setActive(false);

  shop.prev_btn = kit.roundButton(canvas, "Prev", "<", {Anchor::Left, {20, 10}, {72, 72}},
                                  Style::Primary, &shop, "prev")
                      .object();
  shop.next_btn = kit.roundButton(canvas, "Next", ">", {Anchor::Right, {-20, 10}, {72, 72}},
                                  Style::Primary, &shop, "next")
                      .object();

  Object* unlocks[5] = {&shop.unlockme_btn1, &shop.unlockme_btn2, &shop.unlockme_btn3,
                        &shop.unlockme_btn4, &shop.unlockme_btn5};
  for (int n = 1; n <= 5; ++n) {
    auto& b = kit.button(canvas, "Unlock" + std::to_string(n), "   UNLOCK",
                         {Anchor::BottomRight, {-20, 20}, {220, 70}}, Style::Play, &shop,
                         "unlockme_btn" + std::to_string(n) + "_fun", {}, 28);
    kit.image(b.object(), "Padlock", {Anchor::Left, {14, 0}, {38, 38}}, Color::white(),
              lockTexture());
    b.object().setActive(false);
    *unlocks[n - 1] = b.object();
  }
  shop.play_btn = kit.button(canvas, "Play", "PLAY", {Anchor::BottomRight, {-20, 20}, {200, 70}},
                             Style::Play, &shop, "play", {}, 38)
                      .object();

  Object modes = node(canvas, "Controls", {Anchor::BottomLeft, {16, 16}, {360, 86}});
  kit.image(modes, "Shade", fill(), Color::rgb8(4, 20, 40, 170), roundedTexture());
  kit.label(modes, "Heading", "STEERING", {Anchor::Top, {0, -4}, {340, 26}}, 18,
            Color::rgb8(170, 220, 240));
  // The chosen mode's button is the one the showroom greys: drawn lit, as chosen.
  shop.accelerometer_btn = kit.choiceButton(
      modes, "Tilt", "TILT", {Anchor::BottomLeft, {10, 8}, {106, 44}}, &shop, "accelerometer");
  shop.steering_btn = kit.choiceButton(modes, "Wheel", "WHEEL", {Anchor::Bottom, {0, 8}, {106, 44}},
                                       &shop, "steering");
  shop.control_btn = kit.choiceButton(modes, "Buttons", "BUTTONS",
                                      {Anchor::BottomRight, {-10, 8}, {106, 44}}, &shop, "control");

  shop.loadingpanel = kit.loadingOverlay("LoadingPanel");
}

}  // namespace seabed
