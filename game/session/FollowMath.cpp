/*
 * Computes one frame of camera movement from the two transforms, the settings and dt; nothing is
 * stored between calls, so the camera's own transform carries the damping.
 */
#include "game/session/FollowMath.h"

namespace seabed::follow {

using sb::Quat;
using sb::Vec3;

void trail(sb::Transform camera, sb::Transform target, const Trail& t, float dt) {
  const float wantedYaw = target.eulerAngles().y;
  const float wantedHeight = target.position().y + t.height;
  float yaw = camera.eulerAngles().y;
  float height = camera.position().y;
  // The damping times dt is the share of the gap closed this frame: 5 per second at 0.02 s closes
  // a tenth.
  yaw = sb::lerpAngle(yaw, wantedYaw, t.rotationDamping * dt);
  height = sb::lerp(height, wantedHeight, t.heightDamping * dt);
  Vec3 p = target.position() - (Quat::euler(0, yaw, 0) * Vec3::forward()) * t.distance;
  p.y = height;
  camera.setPosition(p);
  camera.lookAt(target.position(), Vec3::up());
}

void glide(sb::Transform camera, sb::Transform target, const Glide& g, float dt) {
  const Vec3 wanted =
      target.transformPoint({0, g.height, g.followBehind ? -g.distance : g.distance});
  camera.setPosition(sb::lerp(camera.position(), wanted, dt * g.damping));
  if (g.smoothRotation) {
    // Uses the position just set, so the turn matches where the camera now stands.
    const Quat look = Quat::lookRotation(target.position() - camera.position(), target.up());
    camera.setRotation(sb::slerp(camera.rotation(), look, dt * g.rotationDamping));
  } else {
    camera.lookAt(target.position(), target.up());
  }
}

}  // namespace seabed::follow
