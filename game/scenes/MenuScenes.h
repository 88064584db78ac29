// The two main menus: "mainmenu" (the title, build index 0, first set) and
// "MainMenu" (build index 1, second set). Wiring: docs/scenes.md.
#pragma once

namespace seabed {

void buildMainMenuScene();        // "mainmenu": mainmenu, AudioScript
void buildSecondMainMenuScene();  // "MainMenu": Main_Menu_Script, ADS, Audioscript

}  // namespace seabed
