// Crash sounds of a car body. Contacts that begin are turned into an impact in
// the body's own axes and summed; every 0.06 to 0.14 s the sum is taken, and an
// impact above `middleDamage` plays a random `middleSound` clip at a volume that
// grows with it (the source plays no louder than its clip: volumes above 1 play
// at 1), above `greatDamage` a random `greatSound` clip at full volume. Contacts
// in which a wheel collider takes part are left out, so rolling makes no crash.
// The sound goes through the mixer group "collisions" of `masterMixer`.
//
// Each counted contact point of a contact adds the running sum of the relative
// velocity again (1x for one point, 3x for two, 6x for three): a contact on
// several points at once hits harder.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class collisionSound : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(collisionSound)

 public:
  sb::audio::AudioMixer masterMixer;            // holds the group "collisions"
  sb::Array<sb::audio::AudioClip> middleSound;  // clips of middle impacts
  sb::Array<sb::audio::AudioClip> greatSound;   // clips of great impacts
  float middleDamage = 20;                      // impact above which a middle sound plays
  float greatDamage = 100;                      // impact above which a great sound plays

  void onCreate() override;
  void onFrame() override;
  void onContactBegin(const sb::physics::Contact& col) override;

  // The audio source made when created; none before.
  sb::Ref<sb::audio::AudioSource> source() const { return colAudio; }

 private:
  void ProcessContact(const sb::physics::Contact& col);

  sb::Ref<sb::audio::AudioSource> colAudio;
  float lastTime = 0;
  float interval = 0.1f;
  float intervalRand = 0.4f;
  float impactSpeed = 0;
  sb::Vec3 sumImpactVelocity;
  sb::Vec3 localImpactVelocity;
  bool warnedNoGroup = false;
};

}  // namespace seabed
