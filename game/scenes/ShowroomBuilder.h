// What both showrooms build the same way, fed by each one's look: the room's
// light, haze and camera, the cars on the turning stand, and the screen's frame
// (the top bar with heading, coins and the rewarded button, browsing, unlocking,
// play and the steering modes). Each showroom adds its own room and the pieces
// only it has.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/scenes/FrontendUi.h"

namespace seabed::showroom {

// The room: its haze and ambient light, the camera and the key light.
struct Room {
  struct {
    sb::Color ambient, fog;
    float density = 0.03f;
  } haze;
  struct {
    float fieldOfView = 40;
    sb::Vec3 at, lookAt;
  } camera;
  struct {
    sb::Color color = sb::Color::white();
    float intensity = 1.1f;
    sb::Vec3 angles{48, -35, 0};
  } key;
};

// The stand and the screen: how the cars face the camera, the turntable's studs,
// the hanging display prop and the heading.
struct Look {
  float carYaw = 180;  // front three-quarters to the camera
  struct {
    float radius = 2.3f;
    sb::Color color;
  } studs;
  struct {
    sb::Vec3 at;
    float size = 0.7f;
    sb::Color color;
  } prop;
  struct {
    std::string text;
    float size = 36;
  } heading;
};

// Opens a showroom in its order: the advert service and the music player, then the
// room (buildRoom returns its stand), then the screen component, Shop.
template <class Shop, class Player>
struct Opening {
  Player& player;
  sb::Object stand;
  Shop& shop;
};
void addAdService();
template <class Shop, class Player, class BuildRoom>
Opening<Shop, Player> open(BuildRoom buildRoom) {
  addAdService();
  auto& player = fe::addMusicPlayer<Player>();
  sb::Object stand = buildRoom();
  return {player, stand, sb::Object::create("Showroom").add<Shop>()};
}

// The haze, the ambient light, the "Main Camera" with its listener and the key light.
void room(const Room& room);

// The cars on the stand, car i built by build(i, object) into *slots[i] and named
// names[i]; the first is shown. Then the turntable's studs and the display prop.
void cars(sb::Object stand, const Look& look, std::span<sb::Object* const> slots,
          std::span<const char* const> names, const std::function<void(int, sb::Object)>& build);

// The screen's frame: the canvas and the top bar with its shade. The showroom
// puts its own buttons on the bar's left, then calls heading.
struct Screen {
  fe::ScreenKit kit;
  sb::Object canvas;
  sb::Object top;
};
Screen frame(sb::Component& clickPlayer);
// The heading, the coin badge (its number through *coins) and the rewarded button.
void heading(Screen& s, const Look& look, sb::Ref<sb::ui::Label>* coins);

// The round previous and next buttons either side of the car.
void browse(Screen& s, sb::Component& shop, sb::Object* prev, sb::Object* next);

// One hidden unlock button per locked car, all in the play button's place; button
// n calls op(n). Then the play button, calling playOp.
void unlockAndPlay(Screen& s, sb::Component& shop, std::span<sb::Object* const> unlocks,
                   const std::function<std::string(int)>& op, const std::string& playOp,
                   sb::Object* play);

// The steering panel: three choices, left to right, each a name, a label, the
// shop's op and where the button goes.
struct Mode {
  const char* name;
  const char* text;
  const char* op;
  sb::Ref<sb::ui::Button>* button;
};
void modes(Screen& s, sb::Component& shop, const Mode (&choices)[3]);

}  // namespace seabed::showroom
