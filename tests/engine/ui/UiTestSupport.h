// Shared pieces of the UI tests: a fresh engine with input and UI, a component
// that records the operations buttons call, and quick builders for a screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace sb::ui::test {

// Counts what buttons call on it by name.
class Recorder : public Component {
  SB_COMPONENT(Recorder)

 public:
  int hits = 0;
  std::vector<int> args;
  void hit() { ++hits; }
  void hitWith(int a) { args.push_back(a); }
  void fail() { throw NullReferenceError("the panel was never set"); }
};

// A fresh engine at a 1600 x 960 screen: 2 px per dp for the 800 x 480 reference.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs n frames of 1/60 s.
  void frames(int n = 1);
  // A mouse click at p in pixels: down in one frame, up in the next.
  void clickMouse(Vec2 p);
  // A tap: touch Began in one frame, Ended in the next.
  void tap(Vec2 p, int id = 1);
  // A key press in one frame, released in the next.
  void pressKey(const std::string& key);

  Object canvas(const std::string& name = "Canvas", int sortOrder = 0);
  Object panel(Object parent, const std::string& name, Anchor a, Vec2 offset, Vec2 size,
               bool blocks = true);
  // A button whose click calls recorder.hit().
  Button& button(Object parent, const std::string& name, Anchor a, Vec2 offset,
                 Vec2 size = {160, 48});
  // The pixel centre of an object's rectangle.
  Vec2 centreOf(Object o);

  Recorder& rec() { return *rec_; }

 private:
  Ref<Recorder> rec_;
};

}  // namespace sb::ui::test
