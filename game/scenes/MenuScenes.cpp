#include "game/scenes/MenuScenes.h"

#include "game/ads/ADS.h"
#include "game/frontend/Main_Menu_Script.h"
#include "game/frontend/PlayFeedback.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/mainmenu.h"
#include "game/scenes/AdBootstrapScene.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/ReefScene.h"
#include "game/scenes/YardScene.h"
#include "game/state/AudioScript.h"
#include "game/state/AudioscriptSecond.h"
#include "game/state/Identifiers.h"

namespace seabed {
namespace {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;
using namespace fe;

// The build index of a scene in the build list (-1 when it is not there).
int buildIndexOf(const std::string& name) {
  // An index is just a position in the build list, so it shifts when the list is reordered.
  // Looking it up by name while the scene is built keeps the buttons right.
  const auto& list = sb::scenes::buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

// The pair of sound buttons: "on" shows while sound plays and mutes when pressed.
void soundButtons(ScreenKit& kit, Object parent, const Place& p, sb::Component& menu,
                  Object* soundon, Object* soundoff) {
  *soundon =
      kit.button(parent, "SoundOn", "SOUND: ON", p, Style::Secondary, &menu, "soundon", {}, 18)
          .object();
  *soundoff =
      kit.button(parent, "SoundOff", "SOUND: OFF", p, Style::Dark, &menu, "soundoff", {}, 18)
          .object();
}

// The scenes the settings panel offers when this build has them, one line each:
// the scene's name and the button's text.
const struct {
  // Serves both as the key for the registration check and as the name looked up in the build list,
  // so it must match the scene's name exactly.
  const char* scene;
  const char* button;  // the button's object name
  const char* text;
} kExtraScenes[] = {
    {kReefScene, "Reef", "DIVE THE REEF"},
    {kYardScene, "Yard", "YARD"},
};

// A caption at the left of a settings row.
void rowCaption(ScreenKit& kit, Object card, const char* text, float y) {
  kit.label(card, std::string(text) + "Caption", text, {Anchor::TopLeft, {30, y}, {150, 52}}, 20,
            Color::rgb8(170, 220, 240), sb::render::HAlign::Left);
}

// The settings: sound, steering and the extra scenes. Returns the hidden panel.
Object settingsPanel(ScreenKit& kit, Object canvas, mainmenu& menu) {
  int extras = 0;
  // Counted before the card is made, because the card's height depends on it. No extra scene gives
  // 0 rows and 310 dp; one or two give 1 row and 380 dp.
  for (const auto& extra : kExtraScenes) extras += sb::scenes::isRegistered(extra.scene) ? 1 : 0;
  const int sceneRows = (extras + 1) / 2;  // two scene buttons a row
  Object card;
  Object panel =
      kit.modal(canvas, "SettingPanel", {560, 310.0f + 70.0f * static_cast<float>(sceneRows)},
                "SETTINGS", &card);
  auto& s = card.add<SettingsPanel>();
  // Columns start at 180 dp, where the captions end (30 + 150). The third one starts at 180 + 2 *
  // 122 = 424 and ends at 536, inside the 560 dp card.
  auto place = [](int i, float y) {
    return Place{Anchor::TopLeft, {180.0f + 122.0f * static_cast<float>(i), y}, {112, 52}};
  };
  rowCaption(kit, card, "SOUND", -74);
  s.soundOn_btn = kit.choiceButton(card, "SoundOn", "ON", place(0, -74), &s, "soundOn", 20);
  s.soundOff_btn = kit.choiceButton(card, "SoundOff", "OFF", place(1, -74), &s, "soundOff", 20);
  rowCaption(kit, card, "STEERING", -144);
  s.tilt_btn = kit.choiceButton(card, "Tilt", "TILT", place(0, -144), &s, "tilt", 20);
  s.wheel_btn = kit.choiceButton(card, "Wheel", "WHEEL", place(1, -144), &s, "wheel", 20);
  s.buttons_btn = kit.choiceButton(card, "Buttons", "BUTTONS", place(2, -144), &s, "buttons", 20);
  int shown = 0;
  for (const auto& extra : kExtraScenes) {
    // Skipped scenes do not advance `shown`, so the buttons close up without gaps, and the EXPLORE
    // caption appears only if there is at least one button.
    if (!sb::scenes::isRegistered(extra.scene)) continue;
    if (shown == 0) rowCaption(kit, card, "EXPLORE", -214);
    // Two buttons a row, with rows 70 dp apart like the settings above. The third button (shown =
    // 2) would go to column 0 at y = -284, in the extra height reserved by sceneRows.
    const float y = -214.0f - 70.0f * static_cast<float>(shown / 2);
    auto& b = kit.button(
        card, extra.button, extra.text,
        {Anchor::TopLeft, {180.0f + 184.0f * static_cast<float>(shown % 2), y}, {174, 52}},
        Style::Primary, nullptr, "", {}, 20);
    // A scene can be registered without being in the build list. With an index it loads through
    // the menu's LoadScene like the other scene buttons; without one, -1 must not reach LoadScene,
    // so it is loaded by name.
    const int index = buildIndexOf(extra.scene);
    if (index >= 0) {
      b.addCall(menu, "LoadScene", index);
    } else {
      sb::Ref<mainmenu> m(menu);
      const std::string scene = extra.scene;
      // This runs on a later press, after the builder has returned, so it captures its own copy of
      // the name and a Ref instead of a plain reference to the menu. The Ref is tested before the
      // overlay is shown.
      b.addCode([m, scene] {
        sb::scenes::load(scene);
        if (m) m->loadingPanel.setActive(true);
      });
    }
    ++shown;
  }
  kit.button(card, "Close", "CLOSE", {Anchor::Bottom, {0, 20}, {160, 48}}, Style::Primary, &menu,
             "crossbtn");
  // The caller switches the panel off together with the others.
  return panel;
}

// PLAY reads "LOADING..." with a filling bar during the menu's 3 s wait.
void playFeedback(ScreenKit& kit, sb::ui::Button& play) {
  auto& f = play.object().add<PlayFeedback>();
  // The component sits on the PLAY button itself and gets the button and the bar; the track is
  // handled here.
  f.button = play;
  Object track = kit.image(play.object(), "Track", {Anchor::Bottom, {0, 10}, {220, 10}},
                           Color::rgb8(120, 80, 0, 160), roundedTexture(), false)
                     .object();
  f.bar = kit.image(track, "Bar", {Anchor::Left, {0, 0}, {220, 10}}, Color::rgb8(12, 36, 64),
                    roundedTexture(), false)
              .object();
  track.setActive(false);
  // The bar is a child of the track, so it stays hidden while the track is off. Being active
  // itself, it appears as soon as the track does.
  f.bar.setActive(true);
  play.addCall(f, "begin");
  // The track shows with the bar.
  sb::Object t = track;
  // A captured value is const inside a lambda that is not mutable, so setActive is called on a
  // copy of the handle, which refers to the same object.
  play.addCode([t] { sb::Object(t).setActive(true); });
}

}  // namespace

void buildMainMenuScene() {
  adInitialize& bootstrap = addAdBootstrap();
  auto& player = addMusicPlayer<AudioScript>();
  auto& menu = Object::create("MenuController").add<mainmenu>();
  ScreenKit kit(player);

  Object canvas = makeCanvas("MenuCanvas");
  kit.backdrop(canvas);
  kit.titleArt(canvas, {Anchor::Top, {0, -120}, {500, 120}}, 96, "DRIVE BENEATH THE WAVES");
  kit.coinBadge(canvas, {Anchor::TopLeft, {16, -14}, {150, 44}}, &menu.coins_text);
  soundButtons(kit, canvas, {Anchor::TopRight, {-16, -14}, {140, 44}}, menu, &menu.soundon_btn,
               &menu.soundoff_btn);
  // Under the sound buttons, as the advert button stands under the coins: the kept
  // banner takes the top centre.
  kit.button(canvas, "Settings", "SETTINGS", {Anchor::TopRight, {-16, -66}, {140, 40}}, Style::Dark,
             &menu, "setting", {}, 18);
  addRewardedVideoButton(kit, canvas, bootstrap);
  // On a narrow upright screen the kept banner reaches over the corners.
  keepCornersClearOfTopBanner(canvas);

  auto& play = kit.button(canvas, "Play", "PLAY", {Anchor::Center, {0, -20}, {280, 78}},
                          Style::Play, &menu, "play", {}, 44);
  playFeedback(kit, play);
  // The second set's menu, for the sea-run levels.
  kit.button(canvas, "SeaRun", "SEA RUN", {Anchor::Center, {0, -100}, {200, 50}}, Style::Primary,
             &menu, "LoadScene", ids::kIndexMainMenuB, 24);

  Object row = node(canvas, "BottomRow", {Anchor::Bottom, {0, 22}, {640, 48}});
  kit.button(row, "Rate", "RATE US", {Anchor::Left, {0, 0}, {145, 48}}, Style::Secondary, &menu,
             "rateus", {}, 20);
  kit.button(row, "Share", "SHARE", {Anchor::Left, {165, 0}, {145, 48}}, Style::Secondary, &menu,
             "share", {}, 20);
  auto& games = kit.button(row, "MoreGames", "MORE GAMES", {Anchor::Left, {330, 0}, {145, 48}},
                           Style::Secondary, nullptr, "", {}, 20);
  kit.button(row, "Exit", "EXIT", {Anchor::Left, {495, 0}, {145, 48}}, Style::Danger, &menu, "EXIT",
             {}, 20);

  Object panels = makeCanvas("PanelCanvas", 20);
  Object card;
  menu.settingpanel = settingsPanel(kit, panels, menu);

  menu.download_panel = kit.modal(panels, "DownloadPanel", {600, 340}, "MORE GAMES", &card);
  const char* ops[] = {"newgame", "newgame2", "newgame3", "newgame4", "newgame5", "newgame6"};
  for (int i = 0; i < 6; ++i) {
    float x = -190.0f + 190.0f * static_cast<float>(i % 3);
    float y = 40.0f - 80.0f * static_cast<float>(i / 3);
    kit.button(card, "Game" + std::to_string(i + 1), "GAME " + std::to_string(i + 1),
               {Anchor::Center, {x, y}, {170, 64}}, Style::Secondary, &menu, ops[i], {}, 22);
  }
  kit.button(card, "SeeAll", "SEE ALL", {Anchor::BottomLeft, {30, 20}, {160, 48}}, Style::Primary,
             &menu, "more");
  kit.button(card, "Close", "CLOSE", {Anchor::BottomRight, {-30, 20}, {160, 48}}, Style::Dark,
             &menu, "cross");
  // The menu has no handler that opens this panel: the button opens it itself.
  Object downloads = menu.download_panel;
  games.addCode([downloads] { Object(downloads).setActive(true); });

  menu.quitpanel = kit.modal(panels, "QuitPanel", {420, 240}, "LEAVE SEABED?", &card);
  kit.label(card, "Ask", "Your progress is saved.", {Anchor::Center, {0, 10}, {380, 40}}, 20);
  kit.button(card, "Yes", "YES", {Anchor::BottomLeft, {40, 24}, {150, 52}}, Style::Danger, &menu,
             "Quit_yes");
  kit.button(card, "No", "NO", {Anchor::BottomRight, {-40, 24}, {150, 52}}, Style::Primary, &menu,
             "Quit_NO");
  for (Object p : {menu.settingpanel, menu.download_panel, menu.quitpanel}) p.setActive(false);

  menu.loadingPanel = kit.loadingOverlay("LoadingPanel");
}

void buildSecondMainMenuScene() {
  Object::create("AdService").add<ADS>();
  auto& player = addMusicPlayer<Audioscript>();
  auto& menu = Object::create("MenuController").add<Main_Menu_Script>();
  ScreenKit kit(player);

  Object back = makeCanvas("BackdropCanvas", -10);
  kit.backdrop(back);

  Object canvas = makeCanvas("MainCanvas");
  menu.maincanvas = canvas;
  kit.titleArt(canvas, {Anchor::Top, {0, -100}, {500, 110}}, 84, "SEA RUN");
  kit.coinBadge(canvas, {Anchor::TopLeft, {16, -14}, {150, 44}}, &menu.coins_text);
  soundButtons(kit, canvas, {Anchor::TopLeft, {16, -66}, {150, 40}}, menu, &menu.soundon_btn,
               &menu.soundoff_btn);

  // PLAY goes through this set's showroom, so the car driven is one the player
  // chose there; GARAGE to the same showroom. Below the "SEA RUN" line of the
  // title, which must stay in sight.
  int garage = sb::scenes::isRegistered(ids::kCarSelectionB) ? buildIndexOf(ids::kCarSelectionB)
                                                             : buildIndexOf(ids::kCarSelection);
  kit.button(canvas, "Play", "PLAY", {Anchor::Center, {0, -42}, {280, 74}}, Style::Play, &menu,
             "LoadScene", garage, 44);
  kit.button(canvas, "Garage", "GARAGE", {Anchor::Center, {-110, -120}, {200, 48}}, Style::Primary,
             &menu, "LoadScene", garage, 24);
  kit.button(canvas, "ToTitle", "TITLE", {Anchor::Center, {110, -120}, {200, 48}}, Style::Secondary,
             &menu, "LoadScene", ids::kIndexFirstScreen, 24);

  Object row = node(canvas, "BottomRow", {Anchor::Bottom, {0, 22}, {700, 46}});
  const struct {
    const char* name;
    const char* text;
    const char* op;
    Style style;
    float width;
  } buttons[] = {{"Settings", "MORE FROM US", "setting", Style::Dark, 150},  // opens that panel
                 {"MyGames", "MY GAMES", "mygamead", Style::Secondary, 110},
                 {"Share", "SHARE", "share", Style::Secondary, 100},
                 {"Rate", "RATE", "rate", Style::Secondary, 100},
                 {"More", "MORE", "more", Style::Secondary, 100},
                 {"Quit", "QUIT", "Quit", Style::Danger, 100}};
  float x = 0;
  for (const auto& b : buttons) {
    kit.button(row, b.name, b.text, {Anchor::Left, {x, 0}, {b.width, 46}}, b.style, &menu, b.op, {},
               17);
    x += b.width + 8;
  }

  Object panels = makeCanvas("PanelCanvas", 20);
  Object card;
  menu.cross_Panel = kit.modal(panels, "CrossPanel", {480, 300}, "MORE FROM US", &card);
  kit.label(card, "Info", "Rate the game or find our other games.\nSound: the toggle at the top.",
            {Anchor::Center, {0, 20}, {440, 80}}, 18);
  kit.button(card, "Rate", "RATE", {Anchor::BottomLeft, {30, 20}, {130, 48}}, Style::Secondary,
             &menu, "rate");
  kit.button(card, "More", "MORE", {Anchor::Bottom, {0, 20}, {130, 48}}, Style::Secondary, &menu,
             "more");
  kit.button(card, "Close", "CLOSE", {Anchor::BottomRight, {-30, 20}, {130, 48}}, Style::Primary,
             &menu, "cross");
  menu.cross_Panel.setActive(false);

  Object quit = makeCanvas("QuitCanvas", 30);
  menu.quit_canvas = quit;
  kit.modal(quit, "QuitPanel", {420, 240}, "LEAVE SEABED?", &card);
  kit.label(card, "Ask", "Your progress is saved.", {Anchor::Center, {0, 10}, {380, 40}}, 20);
  kit.button(card, "Yes", "YES", {Anchor::BottomLeft, {40, 24}, {150, 52}}, Style::Danger, &menu,
             "QuitYes");
  kit.button(card, "No", "NO", {Anchor::BottomRight, {-40, 24}, {150, 52}}, Style::Primary, &menu,
             "QuitNo");
  quit.setActive(false);

  menu.loadingPanel = kit.loadingOverlay("LoadingPanel");
}

}  // namespace seabed
