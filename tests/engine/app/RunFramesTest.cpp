// Quitting: engine::quit() ends the main loop after the frame that asked.
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Core.h"

namespace sb::app {
namespace {

class Quitter : public Component {
  SB_COMPONENT(Quitter)

 public:
  int quitAt = 3;
  int frames = 0, lateFrames = 0;
  void onFrame() override {
    if (++frames == quitAt) engine::quit();
  }
  void onLateFrame() override { ++lateFrames; }
};
SB_REFLECT(Quitter) {}

TEST(Quit, EndsTheLoopAfterTheFrameThatAsked) {
  engine::reset();
  engine::setHeadless(true);
  Quitter& q = Object::create("Menu").add<Quitter>();
  EXPECT_FALSE(engine::quitRequested());
  runFrames(Flags{}, 100);
  EXPECT_TRUE(engine::quitRequested());
  EXPECT_EQ(q.frames, 3);
  EXPECT_EQ(q.lateFrames, 3);  // the asking frame runs to its end
  EXPECT_EQ(time::frameCount(), 3u);

  engine::reset();  // a fresh engine runs again
  EXPECT_FALSE(engine::quitRequested());
}

TEST(Quit, FrameLimitEndsTheLoopWithoutQuitting) {
  engine::reset();
  engine::setHeadless(true);
  runFrames(Flags{}, 5);
  EXPECT_EQ(time::frameCount(), 5u);
  EXPECT_FALSE(engine::quitRequested());
  engine::reset();
}

}  // namespace
}  // namespace sb::app
