// The two level selections: "levelselection" (first set, plays "city") and
// "Level_Selection" (build index 2, second set, plays build index 3). Wiring:
// docs/scenes.md.
#pragma once

namespace seabed {

void buildLevelSelectionScene();        // "levelselection": levelselection, AudioScript
void buildSecondLevelSelectionScene();  // "Level_Selection": Level_Selection, ADS, Audioscript

}  // namespace seabed
