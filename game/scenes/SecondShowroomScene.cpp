#include "game/scenes/SecondShowroomScene.h"

#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "game/frontend/Car_Selection.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/ShowroomBuilder.h"
#include "game/state/AudioscriptSecond.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/Props.h"

namespace seabed {
namespace {

using sb::Color;
using sb::Object;
using Shape = sb::render::PrimitiveShape;
using sb::ui::Anchor;
using namespace fe;

// The hangar's haze, camera and key light.
const showroom::Room kRoom{.haze = {{0.40f, 0.42f, 0.46f}, Color::rgb8(22, 40, 58), 0.03f},
                           .camera = {44, {-6.6f, 3.3f, -8.2f}, {0, 1.3f, 0.3f}},
                           .key = {{1.0f, 0.95f, 0.88f}, 1.05f, {50, 30, 0}}};

// The hangar: a concrete floor with a painted bay, steel walls, open doors on
// the sea, hanging lamps, and the stand in the middle. Returns the stand.
Object buildHangar() {
  showroom::room(kRoom);
  for (int i = 0; i < 3; ++i) {
    const float x = -4.0f + 4.0f * static_cast<float>(i);
    Object lamp = Object::create("Lamp" + std::to_string(i));
    auto& l = lamp.add<sb::render::Light>();
    l.type = sb::render::LightType::Point;
    l.color = Color::rgb8(255, 220, 170);
    l.intensity = 1.8f;
    l.range = 8;
    lamp.transform().setPosition({x, 4.2f, -0.5f});
    props::solid("Shade", Shape::Cylinder, Color::rgb8(40, 44, 50), {0, 0.2f, 0},
                 {0.8f, 0.08f, 0.8f}, lamp, Color::rgb8(255, 210, 150));
  }

  props::solid("Floor", Shape::Plane, Color::rgb8(92, 98, 104), {0, 0, 0}, {4, 1, 4});
  props::solid("Bay", Shape::Box, Color::rgb8(230, 180, 40), {0, 0.005f, 0}, {7.2f, 0.01f, 7.2f});
  props::solid("BayInside", Shape::Box, Color::rgb8(92, 98, 104), {0, 0.01f, 0},
               {6.8f, 0.01f, 6.8f});
  props::solid("BackWall", Shape::Box, Color::rgb8(64, 78, 92), {0, 3, 7.5f}, {30, 6, 0.3f});
  // The open doors: the sea and the sky beyond, lit from outside.
  props::solid("Sky", Shape::Box, Color::rgb8(150, 200, 235), {2.5f, 3.3f, 7.3f}, {7, 2.6f, 0.1f},
               {}, Color::rgb8(120, 170, 210));
  props::solid("Sea", Shape::Box, Color::rgb8(20, 110, 150), {2.5f, 1.0f, 7.3f}, {7, 2.0f, 0.1f},
               {}, Color::rgb8(10, 80, 120));
  for (float x : {-1.1f, 6.1f})
    props::solid("DoorFrame", Shape::Box, Color::rgb8(200, 70, 40), {x, 2.4f, 7.2f},
                 {0.25f, 4.8f, 0.3f});
  props::solid("Lintel", Shape::Box, Color::rgb8(200, 70, 40), {2.5f, 4.7f, 7.2f},
               {7.4f, 0.3f, 0.3f});
  props::solid("SideWall", Shape::Box, Color::rgb8(58, 70, 84), {8.5f, 3, 0}, {0.3f, 6, 16});

  Object stand = Object::create("Stand");
  props::solid("Base", Shape::Cylinder, Color::rgb8(50, 56, 64), {0, 0.06f, 0}, {5.8f, 0.06f, 5.8f},
               stand);
  props::solid("Top", Shape::Cylinder, Color::rgb8(170, 176, 184), {0, 0.16f, 0},
               {5.2f, 0.05f, 5.2f}, stand, Color::rgb8(16, 18, 22));
  props::solid("Ring", Shape::Cylinder, Color::rgb8(250, 170, 40), {0, 0.11f, 0},
               {5.5f, 0.035f, 5.5f}, stand, Color::rgb8(160, 100, 20));
  return stand;
}

// Five bars along the bottom: dim slots, each with the lit bar car<N>bar on it.
void positionBars(ScreenKit& kit, Object canvas, Car_Selection& shop) {
  // The row is 5 x 44 = 220 wide; another bar needs a wider row as well as another entry in the
  // array.
  Object row = node(canvas, "Bars", {Anchor::Bottom, {0, 112}, {5 * 44.0f, 10}});
  // Pointers to the component's fields let the loop fill them by index; bars[0] is car1bar.
  Object* bars[5] = {&shop.car1bar, &shop.car2bar, &shop.car3bar, &shop.car4bar, &shop.car5bar};
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    // Bars 40 wide at a pitch of 44, with 2 on either side: they start at 2, 46, 90, 134 and 178.
    const Place p{Anchor::Left, {static_cast<float>(i) * 44.0f + 2, 0}, {40, 10}};
    // Made before the lit bar at the same place, so it lies beneath and remains visible when the
    // lit one is switched off.
    kit.image(row, "Slot" + n, p, Color::rgb8(10, 30, 50, 190), roundedTexture());
    *bars[i] = kit.image(row, "car" + n + "bar", p, colors::kGold, roundedTexture()).object();
    // The first bar is lit to match the first car, the one left active on the stand.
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

void modeButtons(showroom::Screen& screen, Car_Selection& shop) {
  showroom::modes(screen, shop,
                  {{"Tilt", "TILT", "Accelerometer", &shop.accelerometer_btn},
                   {"Buttons", "BUTTONS", "ControlButtons", &shop.control_btn},
                   {"Wheel", "WHEEL", "Steering", &shop.steering_btn}});
}

const showroom::Look kLook{.carYaw = 210,
                           .studs = {2.4f, Color::rgb8(255, 180, 60)},
                           .prop = {{-2.6f, 3.1f, 5.4f}, 0.8f, Color::rgb8(60, 200, 230)},
                           .heading = {"SEA GARAGE", 34}};

void screen(Audioscript& player, Car_Selection& shop) {
  showroom::Screen screen = showroom::frame(player);
  ScreenKit& kit = screen.kit;
  // Back leads to the title of the other set of screens.
  kit.button(screen.top, "Back", "< TITLE", {Anchor::Left, {14, 0}, {110, 44}}, Style::Dark, &shop,
             "back_btn", {}, 18);
  kit.button(screen.top, "More", "MORE GAMES", {Anchor::Left, {134, 0}, {130, 40}},
             Style::Secondary, &shop, "more", {}, 16);
  showroom::heading(screen, kLook, &shop.coins_text);

  lockCard(kit, screen.canvas, shop);
  showroom::browse(screen, shop, &shop.prev_btn, &shop.next_btn);
  positionBars(kit, screen.canvas, shop);
  Object* unlocks[4] = {&shop.unlock_me_btn1, &shop.unlock_me_btn2, &shop.unlock_me_btn3,
                        &shop.unlock_me_btn4};
  showroom::unlockAndPlay(
      screen, shop, unlocks, [](int n) { return "unlock_car_fun" + std::to_string(n); },
      "map_selection", &shop.play_btn);
  modeButtons(screen, shop);
  shop.LoadingPanel = kit.loadingOverlay("LoadingPanel");
}

}  // namespace

void buildSecondShowroomScene() {
  auto [player, stand, shop] = showroom::open<Car_Selection, Audioscript>(buildHangar);
  const auto rows = secondSetCars();
  std::vector<const char*> names;
  for (const CarTuning& row : rows) names.push_back(row.name);
  Object* slots[] = {&shop.truck, &shop.combat, &shop.Scooter, &shop.ArmyCar, &shop.hummer};
  showroom::cars(stand, kLook, slots, names,
                 [&rows](int i, Object car) { buildCarModel(rows[static_cast<size_t>(i)], car); });
  // Each car's price, as the car table and the lock labels give it.
  int32_t* prices[] = {&shop.price_car1, &shop.price_car2, &shop.price_car3, &shop.price_car4};
  for (int n = 1; n < static_cast<int>(rows.size()); ++n) *prices[n - 1] = rows[n].price;
  screen(player, shop);
}

}  // namespace seabed
