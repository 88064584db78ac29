// Skeletal animation with inverse kinematics.
//
// A Skeleton is a set of bones, each an ordinary scene object (so meshes, children
// and transforms work as anywhere else); it remembers every bone's local pose when
// it is created (the rest pose). An Animator on the same object poses that
// skeleton once a frame in the animation pass, which runs after the late
// frame-step hooks and before rendering (see engine/core/Engine.h):
//   1. every bone goes back to its rest pose;
//   2. the boolean parameters' bone poses are blended in (a parameter can hold a
//      bone, e.g. the fingers, between an "off" and an "on" local rotation and
//      moves between them over its blend time: a small state machine);
//   3. the IK goals and hints are cleared, then every enabled IkHandler component
//      on the animator's object is asked for them (onAnimatorIK);
//   4. each limb with a goal weight above 0 is solved as a two-bone chain
//      (upper bone at the shoulder, lower bone at the elbow, end bone at the
//      wrist): the end reaches for the goal position (blended from where it is by
//      the position weight), the elbow bends towards the hint (by the hint
//      weight; else it keeps the side it bent to at rest), and the end bone
//      turns to the goal rotation by the rotation weight.
// A goal out of reach straightens the chain towards it. Bones that are missing
// or destroyed leave their limb alone.
//
// Parameters are declared with addBool; setting or reading an undeclared name
// writes one log line ("animator: no parameter \"X\"") and does nothing (reads
// give false).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace sb::anim {

enum class IkGoal { LeftHand = 0, RightHand = 1 };
enum class IkHint { LeftElbow = 0, RightElbow = 1 };

// A two-bone limb: its three joints, each a bone of the skeleton.
struct Limb {
  Object upper;  // shoulder
  Object lower;  // elbow
  Object end;    // wrist
};

// What the solver is asked for one limb (weights 0..1, clamped).
struct LimbGoal {
  Vec3 position;
  Quat rotation = Quat::identity();
  float positionWeight = 0;
  float rotationWeight = 0;
  Vec3 hint;
  float hintWeight = 0;
};

// Solves one two-bone chain in world space, turning limb.upper and limb.lower
// (and limb.end for the rotation). Returns false, touching nothing, when a bone
// is missing or the chain has no length.
bool solveTwoBone(const Limb& limb, const LimbGoal& goal);

class Skeleton : public Component {
  SB_COMPONENT(Skeleton)
 public:
  Array<Object> bones;  // every posed bone; its rest pose is taken when created

  void onCreate() override;
  // Every bone back to the local pose it had when the skeleton was created.
  void resetToRest();
  // The bone of that name, or none.
  Object bone(const std::string& name) const;

 private:
  struct Rest {
    Object bone;
    Vec3 position;
    Quat rotation;
  };
  std::vector<Rest> rest_;
};

// Components on an animator's object that give it IK goals each pass.
class IkHandler {
 public:
  virtual ~IkHandler() = default;
  virtual void onAnimatorIK(class Animator& animator) = 0;
};

class Animator : public Component {
  SB_COMPONENT(Animator)
 public:
  Limb leftArm;
  Limb rightArm;

  // Declares a boolean parameter with its starting value.
  void addBool(const std::string& name, bool value = false);
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  bool hasParameter(const std::string& name) const;
  // While `name` is false the bone rests at `off`, while true at `on` (local
  // rotations); a change moves over `seconds` of game time (0: at once).
  void addBoolPose(const std::string& name, Object bone, Quat off, Quat on, float seconds);
  // How far the pose of `name` has moved towards "on", 0..1.
  float poseBlend(const std::string& name) const;

  // Goals for this pass; meant for IkHandler::onAnimatorIK.
  void setIKPositionWeight(IkGoal g, float w);
  void setIKPosition(IkGoal g, Vec3 p);
  void setIKRotationWeight(IkGoal g, float w);
  void setIKRotation(IkGoal g, Quat q);
  void setIKHintPositionWeight(IkHint h, float w);
  void setIKHintPosition(IkHint h, Vec3 p);
  const LimbGoal& goal(IkGoal g) const { return goals_[static_cast<size_t>(g)]; }

  // The animation pass for this animator (the subsystem calls it every frame).
  void animate(float dt);

 private:
  struct BoolParam {
    bool value = false;
    Object bone;
    Quat off, on;
    float seconds = 0;
    float blend = 0;
    bool posed = false;
  };
  BoolParam* param(const std::string& name, bool quiet = false);
  const BoolParam* param(const std::string& name) const;
  std::map<std::string, BoolParam> params_;
  LimbGoal goals_[2];
};

// The animation subsystem: runs every active, enabled Animator's pass in the
// frame's animation phase.
std::shared_ptr<Subsystem> makeAnimSubsystem();

}  // namespace sb::anim
