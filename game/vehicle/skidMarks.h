// Skid marks, tyre smoke and bump measurement for one wheel of a `car`.
//
// Sits on a wheel collider's object. While the car is `controlled`, every frame
// it reads the wheel's ground contact and:
//   - lays one quad of skid mark per frame while the wheel skids (a sideways slip
//     of at least `skidAt`, or a driven rear wheel turning slower than
//     `minToSlip` rpm on the ground under throttle). Each quad is a scene object
//     of its own named "Mark" (a dynamic mesh in world coordinates and a
//     `destroyAfter` of 5 s); a strip's quads share their edges, and one frame
//     without a skid ends the strip;
//   - switches the smoke emitter on while the car moves faster than 5 m/s;
//   - publishes a bump (flag, pitch, volume) from the frame's drop in suspension
//     force, for a bump sound.
//
// The sideways slip is the tyre's slip angle in degrees (WheelHit::sidewaysSlipAngle):
// near 0 rolling straight, 2 or 3 in an ordinary bend, past 5.5 when the tyre
// works at the edge of its grip (a hard turn at speed, a hand-brake turn).
#pragma once

#include <limits>

#include <array>
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

namespace seabed {

class car;

class skidMarks : public sb::Component {
  SB_COMPONENT(skidMarks)

 public:
  float bumpMinForce = 4000;          // force drop (N) above which a bump counts
  float bumpMaxForse = 18000;         // force drop (N) of the loudest bump
  sb::Ref<car> car1;                  // its `controlled` gates everything here
  float minToSlip = 150;              // rpm below which a driven rear wheel lays marks
  bool rear = false;                  // set on the rear wheels
  float skidAt = 5.5f;                // slip angle (degrees) from which it skids
  float markWidth = 0.2f;             // half width of the mark, m
  sb::render::Material skidMaterial;  // every mark quad's material
  sb::Object skidSmoke;               // object with the smoke ParticleSystem, may be none
  float currentfrictionValue = 0;     // |sideways slip| of the last frame
  bool skid = false;                  // a segment was laid this frame
  bool bump = false;                  // the last force drop was a bump
  float bumpPitch = 0;                // 0..1 of the last bump
  float bumpVolume = 0;               // volume of the last bump
  int markLayer = 0;                  // scene layer of every mark object
  // The height of the sea's surface: a wheel below it raises no smoke (none: no sea).
  float waterLevel = -std::numeric_limits<float>::infinity();

  // One mark quad (corners in world space, in the order a strip lays them) as
  // its own "Mark" object on `layer`, drawn batched, gone after 5 s of game time.
  static sb::Object makeMark(const std::vector<sb::Vec3>& corners, sb::render::Material material,
                             int layer);

  void onCreate() override;
  void onFrame() override;

  // The frame step with its inputs: the wheel's ground contact, its rpm, the
  // "Vertical" input and the car body's speed (m/s). onFrame reads them from the
  // world; tests hand them in.
  void step(const sb::WheelHit& contact, float rpm, float vertical, float bodySpeed);

 private:
  void SkidMesh();  // lays one segment at the contact point
  void BumpPlay(float SuspensionStress);

  float bumpMinVolume = 0.2f;
  float bumpMaxVolume = 0.6f;
  int32_t skidding = 0;               // 1 while a strip is being laid
  std::array<sb::Vec3, 2> lastPos{};  // the strip's end edge: left, right
  sb::WheelHit hit;
  float force = 0;   // suspension force of the last frame
  float stress = 0;  // last force minus this force
  bool enableEmission = false;
  sb::Ref<sb::render::ParticleSystem> em;
};

}  // namespace seabed
