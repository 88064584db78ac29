// Components whose class has no repeating hook are passed by after their first
// frame; every class that has one still gets it, every frame and every step.
#include <gtest/gtest.h>

#include "engine/core/Core.h"

namespace sb {
namespace {

class Plain : public Component {
  SB_COMPONENT(Plain)
};
SB_REFLECT(Plain) {}

class Ticker : public Plain {  // has the hooks its base lacks
  SB_COMPONENT(Ticker)
 public:
  int frames = 0, late = 0, steps = 0, guis = 0;
  void onFrame() override { ++frames; }
  void onLateFrame() override { ++late; }
  void onPhysicsStep() override { ++steps; }
  void onGui() override { ++guis; }
};
SB_REFLECT(Ticker) {}

class LateOnly : public Ticker {  // overrides one hook of its own base again
  SB_COMPONENT(LateOnly)
 public:
  int mine = 0;
  void onLateFrame() override { ++mine; }
};
SB_REFLECT(LateOnly) {}

TEST(IdleHooks, OnlyClassesWithoutTheHookArePassedBy) {
  engine::reset();
  Object o = Object::create("O");
  o.add<Plain>();
  Ticker& t = o.add<Ticker>();
  LateOnly& l = Object::create("L").add<LateOnly>();
  for (int i = 0; i < 5; ++i) engine::frame(0.02f);
  EXPECT_EQ(t.frames, 5);
  EXPECT_EQ(t.late, 5);
  EXPECT_EQ(t.steps, 4);  // the first frame's step comes before its start
  EXPECT_EQ(t.guis, 5);
  EXPECT_EQ(l.frames, 5);
  EXPECT_EQ(l.mine, 5);
  EXPECT_EQ(l.late, 0);
  // Switched off and on again, it still gets them.
  t.setEnabled(false);
  engine::frame(0.02f);
  t.setEnabled(true);
  engine::frame(0.02f);
  EXPECT_EQ(t.frames, 6);
  engine::reset();
}

}  // namespace
}  // namespace sb
