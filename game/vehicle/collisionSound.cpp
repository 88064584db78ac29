#include "game/vehicle/collisionSound.h"

namespace seabed {

using sb::Vec3;

SB_REFLECT(collisionSound) {
  r.field("middleDamage", &collisionSound::middleDamage)
      .field("greatDamage", &collisionSound::greatDamage)
      .field("lastTime", &collisionSound::lastTime)
      .field("interval", &collisionSound::interval)
      .field("intervalRand", &collisionSound::intervalRand)
      .field("impactSpeed", &collisionSound::impactSpeed)
      .field("sumImpactVelocity", &collisionSound::sumImpactVelocity)
      .field("localImpactVelocity", &collisionSound::localImpactVelocity)
      .readOnly("middleSound",
                [](const collisionSound& c) { return std::to_string(c.middleSound.size()); })
      .readOnly("greatSound",
                [](const collisionSound& c) { return std::to_string(c.greatSound.size()); });
}

namespace {
// The set must hold at least one clip. onCreate already draws from middleSound, so that list has
// to be filled before the component is created.
sb::audio::AudioClip pick(const sb::Array<sb::audio::AudioClip>& clips) {
  return clips[sb::random::range(0, clips.size())];
}
}  // namespace

void collisionSound::onCreate() {
  auto& src = object().add<sb::audio::AudioSource>();
  colAudio = src;
  src.setPlayOnAwake(false);
  src.setLoop(false);
  src.setClip(pick(middleSound));
  src.setVolume(1);
  src.setSpatialBlend(0.8f);
}

void collisionSound::onContactBegin(const sb::physics::Contact& col) {
  ProcessContact(col);
}

void collisionSound::ProcessContact(const sb::physics::Contact& col) {
  auto own = object().get<sb::Rigidbody>();
  const sb::Quat toLocal = transform().rotation().inverse();
  Vec3 a;
  for (const auto& c : col.contacts) {
    auto other = c.otherCollider.lock();
    auto mine = c.thisCollider.lock();
    if (other && own && other->attachedRigidbody() == own) continue;
    if (dynamic_cast<sb::WheelCollider*>(other.get()) ||
        dynamic_cast<sb::WheelCollider*>(mine.get()))
      continue;
    // Each point with its own relative velocity: the contact carries every point
    // of the step, not only those of the sub-step it began in.
    a = a + c.relativeVelocity;
    sumImpactVelocity = sumImpactVelocity + toLocal * a;
  }
}

void collisionSound::onFrame() {
  auto group = masterMixer.valid() ? masterMixer.findGroup("collisions") : sb::audio::MixerGroup{};
  if (!group && !warnedNoGroup) {
    sb::logLine(
        "collisionSound: no mixer group \"collisions\"; crashes go straight to the listener");
    warnedNoGroup = true;
  }
  colAudio->setOutput(group);

  const float now = sb::time::time();
  if (now - lastTime >= interval) {
    localImpactVelocity = sumImpactVelocity;
    sumImpactVelocity = {};
    // Shifting the stored time by up to 0.04 s either way varies the next wait.
    lastTime = now + interval * sb::random::range(-intervalRand, intervalRand);
  } else {
    // Clearing this between samples keeps one impact from sounding again on every frame.
    localImpactVelocity = {};
  }
  impactSpeed = localImpactVelocity.length();

  float volume;
  const sb::Array<sb::audio::AudioClip>* set;
  if (middleDamage < impactSpeed && impactSpeed < greatDamage) {
    // With the defaults, an impact of 60 gives 40 / 80 + 0.4 = 0.9, and 1 is reached at 68.
    volume = (impactSpeed - middleDamage) / (greatDamage - middleDamage) + 0.4f;
    set = &middleSound;
  } else if (impactSpeed > greatDamage) {
    volume = 1;
    set = &greatSound;
  } else {
    return;
  }
  colAudio->setVolume(volume);
  colAudio->setClip(pick(*set));
  colAudio->play();
}

}  // namespace seabed
