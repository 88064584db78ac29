#include "UiTestSupport.h"

namespace sb::ui::test {

SB_REFLECT(Recorder) {
  r.field("hits", &Recorder::hits);
  r.op("hit", &Recorder::hit);
  r.op("hitWith", &Recorder::hitWith);
  r.op("fail", &Recorder::fail);
}

void UiTest::SetUp() {
  engine::reset();
  engine::setHeadless(true);
  input::setScreenSize({1600, 960});
  engine::addSubsystem(input::makeInputSubsystem());
  engine::addSubsystem(makeUiSubsystem());
  setLogToStderr(false);
  rec_ = Ref<Recorder>(Object::create("Controller").add<Recorder>());
}

void UiTest::TearDown() {
  engine::reset();
  setLogToStderr(true);
}

void UiTest::frames(int n) {
  for (int i = 0; i < n; ++i) engine::frame(1.0f / 60);
}

// The frame between press and release keeps both from falling into one frame; a click takes 2/60 s
// of engine time.
void UiTest::clickMouse(Vec2 p) {
  input::feedMousePosition(p);
  input::feedMouseButton(0, true);
  frames();
  input::feedMouseButton(0, false);
  frames();
}

void UiTest::tap(Vec2 p, int id) {
  input::feedTouch(id, input::TouchPhase::Began, p);
  frames();
  input::feedTouch(id, input::TouchPhase::Ended, p);
  frames();
}

void UiTest::pressKey(const std::string& key) {
  input::feedKey(key, true);
  frames();
  input::feedKey(key, false);
  frames();
}

Object UiTest::canvas(const std::string& name, int sortOrder) {
  Object o = Object::create(name);
  o.add<Canvas>().sortOrder = sortOrder;
  return o;
}

Object UiTest::panel(Object parent, const std::string& name, Anchor a, Vec2 offset, Vec2 size,
                     bool blocks) {
  Object o = Object::create(name, parent);
  o.add<UiRect>(a, offset, size);
  o.add<Image>(Color::rgb8(20, 40, 80)).blocksPointer = blocks;
  return o;
}

Button& UiTest::button(Object parent, const std::string& name, Anchor a, Vec2 offset, Vec2 size) {
  Object o = Object::create(name, parent);
  o.add<UiRect>(a, offset, size);
  Button& b = o.add<Button>(name);
  // Bound by text, so it must match the operation name registered for Recorder above.
  b.addCall(*rec_, "hit");
  return b;
}

// EXPECT rather than ASSERT, which cannot be used in a function returning a value; an unplaced
// object fails the test and yields (0, 0).
Vec2 UiTest::centreOf(Object o) {
  auto p = placeOf(o);
  EXPECT_TRUE(p.has_value()) << o.name() << " is not on a canvas";
  return p ? center(p->rect) : Vec2{};
}

}  // namespace sb::ui::test
