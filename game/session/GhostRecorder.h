// Records the run of a gameplay scene's car as a ghost and keeps it when the
// level is cleared faster than its best.
//
// The level's clock is the physics time since the level started (the controller
// places the car at start-up, and this component starts with it): it stands while
// the game is paused or frozen and does not depend on the frame times. Every
// physics step the recorder reads the pose of the scene's active car (the first
// active one of `cars`), and whenever the clock passes a sample time it keeps the
// pose at that exact time, interpolated between the two steps round it.
//
// The finish triggers call levelCleared() after the clear's payment, in the same
// physics step: the run gets its last sample at the clear time, and if it beat
// the stored best it is written to the store in that frame, so it shares the
// clear's transaction. Only the first clear of a scene counts; a run resumed
// after a clear is no clean run.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "game/session/CourseRoute.h"
#include "game/session/GhostRun.h"

namespace seabed {

class GhostRecorder : public sb::Component {
  SB_COMPONENT(GhostRecorder)

 public:
  // The running scene's recorder (set at start-up, never cleared).
  static sb::Instance<GhostRecorder> instance;

  std::string sceneName;         // the key's scene: "city" or "searun"
  std::string levelKey;          // where the level number is stored
  sb::Array<sb::Object> cars;    // the gameplay cars, index = car number
  sb::Array<sb::Object> levels;  // the level roots, index = level number

  // Read-only for the panels and scenarios.
  int level() const { return level_; }
  float clock() const;                       // seconds of the level's clock
  bool cleared() const { return cleared_; }  // the level was cleared in this scene
  bool newBest() const { return newBest_; }  // that clear set a new best
  int32_t timeMs() const { return run_.timeMs; }
  std::optional<int32_t> bestMs() const { return best_; }  // the best after the clear
  const GhostRun& run() const { return run_; }

  void onStart() override;
  void onPhysicsStep() override;

  // From the finish triggers, after the payment.
  void levelCleared();
  // RACE GHOST on the clear panel: the next start of this level races the run
  // just made. Does nothing before a clear.
  void RaceGhost();

  // The first active car of `cars`, and its index (-1 when none is).
  sb::Object activeCar(int& index) const;

 private:
  GhostSample sampleOf(sb::Object car) const;

  int level_ = -1;
  double start_ = 0;  // physics time when the level started
  GhostRun run_;
  bool havePrev_ = false;
  float prevClock_ = 0;
  GhostSample prev_;
  int car_ = -1;
  uint32_t course_ = 0;
  bool cleared_ = false, newBest_ = false;
  std::optional<int32_t> best_;
};

// What the finish triggers call after a clear: the running recorder, if the
// scene has one.
void noteClearForGhost();

}  // namespace seabed
