// The ghost: a see-through copy of the car that set the level's best time,
// driving that run beside the player, and the gap to it on the HUD.
//
// At start-up it takes the run RACE GHOST asked for, else (while the settings
// panel has ghosts on) the level's stored ghost (GhostStore.h). It copies the
// look of the scene's car that drove it: the meshes of its "Model", on
// `ghostLayer`, with the ghost's own see-through materials ("Ghost" shader: no
// shadow, no projector, left out of the water's mirror by that layer). It has no
// collider, no rigid body and no sound, so it touches no trigger, ring or car and
// leaves the physics and the state hash as they are. Every frame it stands where
// the run was at the level's clock (physics time since the start, the same clock
// the recorder uses), its front wheels steered and every wheel turned as they
// were.
//
// The gap is how much later (+) or earlier (-) the player reaches the point of
// the road where they stand now than the ghost did, in seconds: "+0.42".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/session/CourseRoute.h"
#include "game/session/GhostRun.h"

namespace seabed {

class GhostCar : public sb::Component {
  SB_COMPONENT(GhostCar)

 public:
  std::string sceneName;         // "city" or "searun"
  std::string levelKey;          // where the level number is stored
  sb::Array<sb::Object> cars;    // the gameplay cars: the ghost copies the look of one
  sb::Array<sb::Object> levels;  // the level roots
  int ghostLayer = 10;
  sb::Object gapPlate;             // shown while a ghost races
  sb::Ref<sb::ui::Label> gapText;  // "+0.42"
  sb::Color aheadColor = sb::Color::rgb8(120, 240, 150);
  sb::Color behindColor = sb::Color::rgb8(255, 150, 120);
  sb::Object model;  // the ghost's copy of the car, made at start-up ("GhostCar")

  // Read-only.
  bool racing() const { return run_.has_value(); }
  const std::optional<GhostRun>& run() const { return run_; }
  float clock() const;
  float gap() const { return gap_; }  // seconds, + behind, - ahead

  void onStart() override;
  void onLateFrame() override;

 private:
  void buildModel(sb::Object carModel);
  void pose(float clock);
  float ghostTimeAt(float progress) const;
  void showGap();

  std::optional<GhostRun> run_;
  CourseRoute route_;
  std::vector<float> reach_;  // the farthest the ghost had come by each sample, metres
  double start_ = 0;
  struct Wheel {
    sb::Object object;
    sb::Vec3 rest;
    bool front = false;
  };
  std::vector<Wheel> wheels_;
  int playerHint_ = 0;
  float gap_ = 0;
  int shownHundredths_ = 0;
  bool shown_ = false;
};

}  // namespace seabed
