#include "engine/ui/UiSystem.h"

#include <cmath>
#include <optional>

#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Tree.h"

namespace sb::ui {
namespace {

std::shared_ptr<Button> takesPress(const std::shared_ptr<Button>& b) {
  return b && b->interactable ? b : nullptr;
}

// Keys that drive the stick axes too; while one is held the axes are the keys'.
bool axisKeyHeld() {
  for (const char* k : {"up", "down", "left", "right", "w", "a", "s", "d"})
    if (input::key(k)) return true;
  return false;
}

}  // namespace

void UiSubsystem::beginFrame() {
  pressedThisFrame_.clear();
  handlePointer();
  handleFocus();
}

bool UiSubsystem::pressOnce(const std::shared_ptr<Button>& b) {
  for (auto& w : pressedThisFrame_)
    if (w.lock() == b) return false;
  // Recorded before the actions run, so the entry is already there while they do.
  pressedThisFrame_.push_back(b);
  b->press();
  return true;
}

void UiSubsystem::handlePointer() {
  // Filled on first use, so a frame without a press or release skips the layout here.
  std::optional<std::vector<detail::Placed>> widgets;
  // Laid out again after a press: its actions may have shown or hidden panels.
  auto at = [&](Vec2 p) {
    if (!widgets) widgets = detail::shownWidgets();
    return takesPress(detail::buttonAt(*widgets, p));
  };
  auto release = [&](Ref<Button>& held, Vec2 p) {
    auto b = at(p);
    // A click needs the press and the release on the same button, and at() checks again now, so
    // one greyed in the meantime does not fire.
    if (b && held.lock() == b && pressOnce(b)) widgets.reset();
    held = {};
  };

  if (input::mouseButtonDown(0)) {
    auto b = at(input::mousePosition());
    // Landing on no button stores an empty reference, so dragging onto a button before letting go
    // does not click it.
    mouseHeld_ = b ? Ref<Button>(b) : Ref<Button>();
    focused_ = {};
  }
  // Handled after the down event, so a click that starts and ends within one frame still counts.
  if (input::mouseButtonUp(0)) release(mouseHeld_, input::mousePosition());

  for (int i = 0; i < input::touchCount(); ++i) {
    input::Touch t = input::touch(i);
    switch (t.phase) {
      case input::TouchPhase::Began: {
        auto b = at(t.position);
        // Each finger has its own entry, so two fingers can hold two buttons at once.
        touchHeld_[t.id] = b ? Ref<Button>(b) : Ref<Button>();
        focused_ = {};
        break;
      }
      case input::TouchPhase::Ended:
        if (auto it = touchHeld_.find(t.id); it != touchHeld_.end()) {
          release(it->second, t.position);
          touchHeld_.erase(it);
        }
        break;
      case input::TouchPhase::Canceled:
        // A cancelled touch is forgotten without pressing anything.
        touchHeld_.erase(t.id);
        break;
      default:
        break;
    }
  }
}

void UiSubsystem::handleFocus() {
  auto widgets = detail::shownWidgets();
  // Runs parallel to centres, so an index from moveFocus fits both. The order is that of drawing,
  // which makes it the tab order.
  std::vector<std::shared_ptr<Button>> items;
  std::vector<Vec2> centres;
  for (const auto& e : widgets)
    if (e.button && e.button->navigable && detail::pressable(widgets, e)) {
      items.push_back(e.button);
      centres.push_back(center(e.rect));
    }
  int current = -1;
  auto f = focused_.lock();
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[static_cast<size_t>(i)] == f) current = i;
  // Focus is dropped once its button is no longer among the candidates, for instance when a panel
  // opens over it.
  if (current < 0) focused_ = {};

  std::optional<detail::Move> move;
  bool shift = input::key("left shift") || input::key("right shift");
  if (input::keyDown("tab"))
    move = shift ? detail::Move::Previous : detail::Move::Next;
  else if (input::keyDown("up"))
    move = detail::Move::Up;
  else if (input::keyDown("down"))
    move = detail::Move::Down;
  else if (input::keyDown("left"))
    move = detail::Move::Left;
  else if (input::keyDown("right"))
    move = detail::Move::Right;

  // The controller's stick: one move each time it is pushed past half way.
  bool keys = axisKeyHeld();
  const char* axes[2] = {"Horizontal", "Vertical"};
  for (int k = 0; k < 2; ++k) {
    // Arrow keys drive the axes as well, so without this zero one key press could move the focus a
    // second time through the stick. It also releases the latch.
    float v = keys ? 0 : input::axisRaw(axes[k]);
    // Latches at 0.5 and lets go only below 0.25, so a stick wavering between 0.45 and 0.55 moves
    // the focus once. The push is used up even when a key has already chosen the move.
    if (!stickLatched_[k] && std::fabs(v) >= 0.5f) {
      stickLatched_[k] = true;
      if (!move)
        move = k == 0 ? (v > 0 ? detail::Move::Right : detail::Move::Left)
                      : (v > 0 ? detail::Move::Up : detail::Move::Down);
    } else if (std::fabs(v) < 0.25f) {
      stickLatched_[k] = false;
    }
  }

  if (move) {
    current = detail::moveFocus(centres, current, *move);
    focused_ = current >= 0 ? Ref<Button>(items[static_cast<size_t>(current)]) : Ref<Button>();
  }
  bool press = input::keyDown("return") || input::keyDown("space") || input::buttonDown("Jump");
  // current already includes this frame's move, so moving and pressing together presses the newly
  // focused button.
  if (press && current >= 0) pressOnce(items[static_cast<size_t>(current)]);
}

bool UiSubsystem::heldOn(const Button& b) const {
  auto is = [&](const Ref<Button>& r) { return r.lock().get() == &b; };
  // mouseHeld_ does not by itself say that the mouse is still down, so the button state is asked
  // too; touch entries go when the touch ends.
  if (input::mouseButton(0) && is(mouseHeld_)) return true;
  for (const auto& [id, r] : touchHeld_)
    if (is(r)) return true;
  return false;
}

void UiSubsystem::gui() {
  auto widgets = detail::shownWidgets();
  auto f = focused_.lock();
  const detail::Placed* focusedEntry = nullptr;
  for (const auto& e : widgets) {
    WidgetDraw d{e.rect, e.scale, e.alpha, false};
    if (auto* b = dynamic_cast<const Button*>(e.widget.get())) {
      d.held = heldOn(*b);
      if (b == f.get()) focusedEntry = &e;
    }
    e.widget->draw(d);
  }
  // Drawn after the loop so that later widgets do not hide it. The rectangle grows by t on each
  // side: 3 dp at scale 2 is 6 pixels, turning 100 x 40 into 112 x 52.
  if (focusedEntry) {
    float t = focusThickness * focusedEntry->scale;
    render::Rect r = focusedEntry->rect;
    render::drawRectOutline({r.x - t, r.y - t, r.w + 2 * t, r.h + 2 * t}, focusColor, t);
  }
}

void UiSubsystem::sceneUnloaded() {
  focused_ = {};
  mouseHeld_ = {};
  touchHeld_.clear();
}

std::shared_ptr<Subsystem> makeUiSubsystem() {
  return std::make_shared<UiSubsystem>();
}

// The UI keeps its state in its components and the render area's overlay.
SB_AREA_RESET(ui, nullptr);

}  // namespace sb::ui
