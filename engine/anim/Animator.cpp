/*
 * Poses a skeleton from boolean parameters and then applies arm IK. Setters only record what is
 * wanted; bones move in animate(), once a frame. There the rest pose comes first, then the blended
 * poses, then the handlers' goals, and the solver last, so each step builds on the one before.
 */
#include <algorithm>

#include "engine/anim/Anim.h"

namespace sb::anim {

SB_REFLECT(Animator) {
  r.readOnly("parameters", [](const Animator& a) {
    std::string s;
    for (const auto& [name, p] : a.params_)
      s += (s.empty() ? "" : " ") + name + "=" + (p.value ? "true" : "false");
    return s;
  });
}

Animator::BoolParam* Animator::param(const std::string& name, bool quiet) {
  auto it = params_.find(name);
  if (it != params_.end()) return &it->second;
  if (!quiet) logLine("animator: no parameter \"" + name + "\"");
  return nullptr;
}

const Animator::BoolParam* Animator::param(const std::string& name) const {
  auto it = params_.find(name);
  if (it != params_.end()) return &it->second;
  logLine("animator: no parameter \"" + name + "\"");
  return nullptr;
}

// Declaring a name again sets its value and blend at once, without a transition, but keeps any
// bone pose it has.
void Animator::addBool(const std::string& name, bool value) {
  BoolParam& p = params_[name];
  p.value = value;
  p.blend = value ? 1.0f : 0.0f;
}

void Animator::setBool(const std::string& name, bool value) {
  // Only the target changes here; animate() moves the blend.
  if (BoolParam* p = param(name)) p->value = value;
}

bool Animator::getBool(const std::string& name) const {
  const BoolParam* p = param(name);
  return p && p->value;
}

bool Animator::hasParameter(const std::string& name) const {
  return params_.count(name) > 0;
}

// The parameter must be declared first. It holds one bone, so a second call replaces the first.
void Animator::addBoolPose(const std::string& name, Object bone, Quat off, Quat on, float seconds) {
  BoolParam* p = param(name);
  if (!p) return;
  p->bone = bone;
  p->off = off;
  p->on = on;
  p->seconds = std::max(0.0f, seconds);
  p->posed = true;
}

float Animator::poseBlend(const std::string& name) const {
  const BoolParam* p = param(name);
  return p ? p->blend : 0.0f;
}

void Animator::setIKPositionWeight(IkGoal g, float w) {
  goals_[static_cast<size_t>(g)].positionWeight = clamp01(w);
}
void Animator::setIKPosition(IkGoal g, Vec3 p) {
  goals_[static_cast<size_t>(g)].position = p;
}
void Animator::setIKRotationWeight(IkGoal g, float w) {
  goals_[static_cast<size_t>(g)].rotationWeight = clamp01(w);
}
void Animator::setIKRotation(IkGoal g, Quat q) {
  goals_[static_cast<size_t>(g)].rotation = q;
}
void Animator::setIKHintPositionWeight(IkHint h, float w) {
  // Hints share the goals' slots, so each elbow must keep the same enum value as its hand.
  goals_[static_cast<size_t>(h)].hintWeight = clamp01(w);
}
void Animator::setIKHintPosition(IkHint h, Vec3 p) {
  goals_[static_cast<size_t>(h)].hint = p;
}

void Animator::animate(float dt) {
  // Without this, last frame's IK turns would be the starting pose for this frame.
  if (auto sk = object().get<Skeleton>()) sk->resetToRest();
  for (auto& [name, p] : params_) {
    if (!p.posed) continue;
    float target = p.value ? 1.0f : 0.0f;
    // With 0.5 seconds and a dt of 0.125 the step is 0.25, so a full change takes four frames.
    // Zero seconds jumps to the target and avoids the division.
    p.blend = p.seconds > 0 ? moveTowards(p.blend, target, dt / p.seconds) : target;
    if (p.bone.alive()) p.bone.transform().setLocalRotation(nlerp(p.off, p.on, p.blend));
  }
  // Goals last one pass, so a handler must set them again every frame.
  for (LimbGoal& g : goals_) g = LimbGoal{};
  for (auto& comp : object().components()) {
    // IkHandler is not a Component, so only a run-time cast can find it.
    auto* h = dynamic_cast<IkHandler*>(comp.get());
    if (!h || !comp->isActiveAndEnabled()) continue;
    runHook(*comp, "onAnimatorIK", [&] { h->onAnimatorIK(*this); });
  }
  solveTwoBone(leftArm, goals_[static_cast<size_t>(IkGoal::LeftHand)]);
  solveTwoBone(rightArm, goals_[static_cast<size_t>(IkGoal::RightHand)]);
}

}  // namespace sb::anim
