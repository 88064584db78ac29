// The look of the menu screens: the sea backdrop, the title art, buttons, cards,
// badges and the loading overlay, all drawn from textures made in code.
//
// A ScreenKit builds the widgets of one screen. Every button it makes plays the
// scene's click sound first (the music player's playButtonClickSound), then runs
// the handler it is wired to.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace seabed::fe {

// Where a widget sits on its parent, in dp (see sb::ui::UiRect).
struct Place {
  sb::ui::Anchor anchor = sb::ui::Anchor::Center;
  sb::Vec2 offset;
  sb::Vec2 size{160, 48};
};
inline Place fill() {
  return {sb::ui::Anchor::Stretch, {0, 0}, {0, 0}};
}

enum class Style {
  Play,       // the big go-on buttons: warm yellow
  Primary,    // sea green
  Secondary,  // light blue
  Danger,     // red
  Dark,       // navy, for small icon buttons
};

// Colours the screens share.
namespace colors {
inline const sb::Color kInk = sb::Color::rgb8(12, 36, 64);      // dark text
inline const sb::Color kFoam = sb::Color::rgb8(240, 250, 255);  // light text
inline const sb::Color kGold = sb::Color::rgb8(255, 204, 51);
// Opaque enough that nothing behind a card shows through its text.
inline const sb::Color kCard = sb::Color::rgb8(30, 72, 120, 252);
inline const sb::Color kDim = sb::Color::rgb8(0, 10, 24, 180);
}  // namespace colors

// The smallest text size in dp: 18 dp is 27 px at 1280 x 720, so even the capital
// letters of a caption stand 18 px tall. The kit never draws text smaller.
inline constexpr float kMinTextDp = 18;

// Textures made in code, once per run (made again if the renderer was reset).
sb::render::TextureHandle roundedTexture();   // rounded face with a light bevel (greyscale)
sb::render::TextureHandle cardTexture();      // a panel card: square-ish corners, a light rim
sb::render::TextureHandle circleTexture();    // round face with a light bevel (greyscale)
sb::render::TextureHandle backdropTexture();  // sky, sea surface, light rays, deep water
sb::render::TextureHandle coinTexture();
sb::render::TextureHandle lockTexture();
sb::render::TextureHandle waveTexture();  // the title's wave stripe

// The scene's music player (AudioScript or Audioscript) on a root object "Music",
// playing the game's music and clicking with the game's click.
template <class Player>
Player& addMusicPlayer() {
  auto& p = sb::Object::create("Music").add<Player>();
  p.bgMusic = sb::audio::synth::music();
  p.buttonClick = sb::audio::synth::buttonClick();
  return p;
}

// A root object with a Canvas.
sb::Object makeCanvas(const std::string& name, int sortOrder = 0);
// An object with a UiRect below parent.
sb::Object node(sb::Object parent, const std::string& name, const Place& p);

class ScreenKit {
 public:
  // clickPlayer: the scene's AudioScript or Audioscript.
  explicit ScreenKit(sb::Component& clickPlayer) : clicks_(clickPlayer) {}
  // A kit whose buttons make no click (the gameplay scenes have no music player).
  ScreenKit() = default;

  sb::ui::Image& image(sb::Object parent, const std::string& name, const Place& p, sb::Color c,
                       sb::render::TextureHandle tex = {}, bool blocks = false);
  sb::ui::Label& label(sb::Object parent, const std::string& name, const std::string& text,
                       const Place& p, float size, sb::Color c = colors::kFoam,
                       sb::render::HAlign h = sb::render::HAlign::Center);
  // A label over a dark drop shadow 2 dp down and right.
  sb::ui::Label& shadowLabel(sb::Object parent, const std::string& name, const std::string& text,
                             const Place& p, float size, sb::Color c = colors::kFoam);
  // A button wired to target.op(arg), after the click sound. target null: only the
  // click (wire it later with addCall / addCode).
  sb::ui::Button& button(sb::Object parent, const std::string& name, const std::string& text,
                         const Place& p, Style style, sb::Component* target = nullptr,
                         const std::string& op = "", std::optional<int> arg = {},
                         float textSize = 22);
  // One of a set of choices (the steering modes): the chosen one is the button the
  // screen greys, and it is drawn lit, in gold with full-strength text.
  sb::ui::Button& choiceButton(sb::Object parent, const std::string& name, const std::string& text,
                               const Place& p, sb::Component* target, const std::string& op,
                               float textSize = 18);
  // A round icon button (text is the icon: "X", "<", ">", "?").
  sb::ui::Button& roundButton(sb::Object parent, const std::string& name, const std::string& icon,
                              const Place& p, Style style, sb::Component* target,
                              const std::string& op);

  // Full-screen sea backdrop.
  sb::Object backdrop(sb::Object canvas);
  // The game's title: "SEABED" over a wave stripe with the line under it.
  sb::Object titleArt(sb::Object parent, const Place& p, float size, const std::string& tagline);
  // A coin badge; its number label is returned through *amount.
  sb::Object coinBadge(sb::Object parent, const Place& p, sb::Ref<sb::ui::Label>* amount);
  // A modal panel: a full-screen dim layer that catches the pointer, with a card of
  // `cardSize` in the middle and a title on it. Returns the dim layer (show and hide
  // that); content goes below *card.
  sb::Object modal(sb::Object canvas, const std::string& name, sb::Vec2 cardSize,
                   const std::string& title, sb::Object* card);
  // The loading overlay: covers everything with "LOADING" and a bar. Hidden.
  sb::Object loadingOverlay(const std::string& name);
  // A lock over a button: a sibling of the same place drawn over it that catches
  // the pointer and shows the padlock. Named after the button plus `name`.
  sb::Object lockOver(sb::Object button, const std::string& name);

 private:
  sb::Ref<sb::Component> clicks_;
};

}  // namespace seabed::fe
