#include "engine/anim/Anim.h"

namespace sb::anim {

namespace {

class AnimSubsystem : public Subsystem {
 public:
  const char* name() const override { return "anim"; }
  void animate() override {
    const float dt = time::deltaTime();
    for (auto& ref : findAll<Animator>()) {
      // An animator gone since the list was made is skipped.
      auto a = ref.lock();
      if (!a || !a->isActiveAndEnabled()) continue;
      runHook(*a, "animate", [&] { a->animate(dt); });
    }
  }
};

}  // namespace

std::shared_ptr<Subsystem> makeAnimSubsystem() {
  return std::make_shared<AnimSubsystem>();
}

// Skeletons and animators live in their components.
SB_AREA_RESET(anim, nullptr);

}  // namespace sb::anim
