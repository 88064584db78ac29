/*
 * Switches the canvas between its paused and running layouts. Both set all four objects outright,
 * so the result doesn't depend on which panel was showing before, and the time scale changes along
 * with them.
 */
#include "game/session/GameInCanvasScript.h"

#include "game/state/Identifiers.h"

namespace seabed {

SB_REFLECT(GameInCanvasScript) {
  r.field("pyx_canvas", &GameInCanvasScript::pyx_canvas)
      .field("GameInCanvas", &GameInCanvasScript::GameInCanvas)
      .field("LevelClear", &GameInCanvasScript::LevelClear)
      .field("LevelFailed", &GameInCanvasScript::LevelFailed)
      .field("LevelPaused", &GameInCanvasScript::LevelPaused);
  r.op("Pause", &GameInCanvasScript::Pause)
      .op("Resume", &GameInCanvasScript::Resume)
      .op("MainMenu", &GameInCanvasScript::MainMenu)
      .op("Restart", &GameInCanvasScript::Restart);
}

void GameInCanvasScript::Pause() {
  pyx_canvas.setActive(false);
  LevelClear.setActive(false);
  LevelFailed.setActive(false);
  LevelPaused.setActive(true);
  sb::time::setTimeScale(0);
}

// Sets the time scale to 1 instead of restoring an earlier value, so a different scale in force
// before Pause is not brought back.
void GameInCanvasScript::Resume() {
  pyx_canvas.setActive(true);
  LevelClear.setActive(false);
  LevelFailed.setActive(false);
  LevelPaused.setActive(false);
  sb::time::setTimeScale(1);
}

void GameInCanvasScript::MainMenu() {
  sb::scenes::load(ids::kMainMenuB);
  pyx_canvas.setActive(false);
  GameInCanvas.setActive(false);
}

void GameInCanvasScript::Restart() {}

}  // namespace seabed
