#include "game/scenes/ShowroomScene.h"

#include "engine/render/Render.h"
#include "game/frontend/ShowroomCaptions.h"
#include "game/frontend/carselection.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/ShowroomBuilder.h"
#include "game/state/AudioScript.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/Props.h"

namespace seabed {
namespace {

using sb::Color;
using sb::Object;
using sb::render::MeshRenderer;
using sb::render::PrimitiveShape;
using sb::ui::Anchor;
using namespace fe;

// The garage's haze, camera and key light; the camera looks above the car, which
// sits below its name and caption.
const showroom::Room kRoom{.haze = {{0.34f, 0.40f, 0.48f}, Color::rgb8(10, 34, 60), 0.035f},
                           .camera = {40, {5.2f, 2.6f, -6.4f}, {0, 1.5f, 0.4f}},
                           .key = {Color::white(), 1.1f, {48, -35, 0}}};

// The garage: a dark floor, a back wall with light strips, the round stand.
Object buildGarage() {
  showroom::room(kRoom);
  for (int i = 0; i < 2; ++i) {
    Object spot = Object::create(i == 0 ? "SpotLeft" : "SpotRight");
    auto& l = spot.add<sb::render::Light>();
    l.type = sb::render::LightType::Point;
    l.color = i == 0 ? Color::rgb8(120, 220, 255) : Color::rgb8(255, 210, 150);
    l.intensity = 1.5f;
    l.range = 9;
    spot.transform().setPosition({i == 0 ? -3.5f : 3.5f, 3.2f, -1.5f});
  }

  props::solid("Floor", PrimitiveShape::Plane, Color::rgb8(28, 52, 78), {0, 0, 0}, {4, 1, 4});
  props::solid("BackWall", PrimitiveShape::Box, Color::rgb8(20, 44, 70), {0, 3, 7}, {30, 6, 0.3f});
  for (int i = 0; i < 5; ++i) {
    Object strip = props::solid(
        "LightStrip" + std::to_string(i), PrimitiveShape::Box, Color::rgb8(120, 230, 255),
        {-8.0f + 4.0f * static_cast<float>(i), 3.6f, 6.8f}, {2.6f, 0.12f, 0.1f});
    strip.get<MeshRenderer>()->sharedMaterial().setColor("_EmissionColor",
                                                         Color::rgb8(80, 200, 240));
  }
  Object stand = Object::create("Stand");
  props::solid("Base", PrimitiveShape::Cylinder, Color::rgb8(60, 74, 92), {0, 0.06f, 0},
               {5.6f, 0.06f, 5.6f}, stand);
  // A mid grey top: under the spots a lighter one burns out to white and swallows
  // the cars' pale parts.
  props::solid("Top", PrimitiveShape::Cylinder, Color::rgb8(96, 110, 128), {0, 0.16f, 0},
               {5.0f, 0.05f, 5.0f}, stand);
  Object ring = props::solid("Ring", PrimitiveShape::Cylinder, Color::rgb8(60, 210, 230),
                             {0, 0.11f, 0}, {5.3f, 0.035f, 5.3f}, stand);
  ring.get<MeshRenderer>()->sharedMaterial().setColor("_EmissionColor", Color::rgb8(30, 150, 180));
  return stand;
}

const showroom::Look kLook{.carYaw = 152,
                           .studs = {2.3f, Color::rgb8(120, 230, 255)},
                           .prop = {{1.4f, 2.9f, 6.0f}, 0.7f, Color::rgb8(255, 196, 60)},
                           .heading = {"GARAGE", 36}};

}  // namespace

void buildShowroomScene() {
  auto [player, stand, shop] = showroom::open<carselection, AudioScript>(buildGarage);
  // Each car's price, as the car table and the lock texts give it.
  const auto rows = firstSetCars();
  int32_t* prices[] = {&shop.pricecar1, &shop.pricecar2, &shop.pricecar3, &shop.pricecar4,
                       &shop.pricecar5};
  for (int n = 1; n < static_cast<int>(rows.size()); ++n) *prices[n - 1] = rows[n].price;
  const char* names[] = {"gadi", "sedan", "redon", "gadi4", "gadi5", "gadi6"};
  Object* slots[] = {&shop.gadi, &shop.sedan, &shop.redon, &shop.gadi4, &shop.gadi5, &shop.gadi6};
  showroom::cars(stand, kLook, slots, names,
                 [&rows](int i, Object car) { buildCarModel(rows[static_cast<size_t>(i)], car); });

  showroom::Screen screen = showroom::frame(player);
  ScreenKit& kit = screen.kit;
  Object canvas = screen.canvas;
  Object top = screen.top;
  kit.roundButton(top, "Back", "<", {Anchor::Left, {14, 0}, {52, 52}}, Style::Dark, &shop, "back");
  kit.button(top, "MoreApps", "MORE APPS", {Anchor::Left, {78, 0}, {130, 40}}, Style::Secondary,
             &shop, "moreapps", {}, 16);
  showroom::heading(screen, kLook, &shop.coin_Text);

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

  showroom::browse(screen, shop, &shop.prev_btn, &shop.next_btn);
  Object* unlocks[5] = {&shop.unlockme_btn1, &shop.unlockme_btn2, &shop.unlockme_btn3,
                        &shop.unlockme_btn4, &shop.unlockme_btn5};
  showroom::unlockAndPlay(
      screen, shop, unlocks, [](int n) { return "unlockme_btn" + std::to_string(n) + "_fun"; },
      "play", &shop.play_btn);
  showroom::modes(screen, shop,
                  {{"Tilt", "TILT", "accelerometer", &shop.accelerometer_btn},
                   {"Wheel", "WHEEL", "steering", &shop.steering_btn},
                   {"Buttons", "BUTTONS", "control", &shop.control_btn}});

  shop.loadingpanel = kit.loadingOverlay("LoadingPanel");
}

}  // namespace seabed
