// Parts of both gameplay scenes' heads-up display and panels that are not any
// controller's: the speed readout, the ring flash, the clear and failed panels'
// contents and the pause key. Each call adds objects to the scene being built.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/session/GhostCar.h"
#include "game/session/GhostRecorder.h"
#include "game/session/LevelSummary.h"

namespace seabed::gamehud {

// "Speed": the chosen car's km/h at the bottom right of canvas, above the pedals.
void speedReadout(sb::Object canvas, const std::vector<sb::Object>& cars);

// "RingFlash" on canvas with a RingFeedback watching the markers under the levels.
void ringFeedback(sb::Object canvas, const std::vector<sb::Object>& levels);

// The clear panel's time, coin row and note on clearCard and the failed panel's
// reason line on failCard; a root "LevelSummary" fills them in.
LevelSummary& summary(sb::Object clearPanel, sb::Object clearCard, sb::Object failPanel,
                      sb::Object failCard);

// A line of text on a panel card, below its heading.
sb::ui::Label& cardLine(sb::Object card, const std::string& name, const std::string& text, float y,
                        float size = 22);

// A root "Ghosts" with the scene's GhostRecorder and GhostCar (the ghost on
// layers::kGhost). `scene` names the level's row in the ghost table ("city",
// "searun"), levelKey where the scene reads its level number.
struct Ghosts {
  sb::Ref<GhostRecorder> recorder;
  sb::Ref<GhostCar> car;
};
Ghosts ghosts(const std::string& scene, const char* levelKey, const std::vector<sb::Object>& cars,
              const std::vector<sb::Object>& levels);
// The gap's plate "Ghost" on the heads-up display's canvas, under its pause button.
void ghostGap(const Ghosts& g, sb::Object canvas);

// A root "PauseKey": Escape and the start button press pause, or resume while paused.
void pauseKey(sb::ui::Button& pause, sb::Object pausePanel, sb::ui::Button& resume,
              const std::vector<sb::Object>& otherPanels);

}  // namespace seabed::gamehud
