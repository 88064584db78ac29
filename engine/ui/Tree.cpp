/*
 * Flattens the object trees of the canvases into one list of placed widgets, back to front, and
 * answers hit tests by searching it from the end. walk hands the rectangle, alpha and enclosing
 * button down the hierarchy. The Placed pointers returned point into the caller's vector, so they
 * last only while it is unchanged.
 */
#include "engine/ui/Tree.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Cover.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiRect.h"

namespace sb::ui::detail {
namespace {

void walk(Object o, render::Rect parent, float scale, float alpha, std::shared_ptr<Button> button,
          std::vector<Placed>& out) {
  render::Rect rect = parent;
  // An object with a canvas keeps the rectangle passed in, even if it has a UiRect too.
  if (auto u = o.get<UiRect>(); u && !o.get<Canvas>()) rect = u->placeIn(parent, scale);
  auto comps = o.components();
  // Settled before any widget is recorded, so an image added ahead of the Button on the same
  // object still presses it. A disabled button is passed over and the one further up stays in
  // force.
  for (auto& c : comps)
    if (auto b = std::dynamic_pointer_cast<Button>(c); b && shown(*b)) button = b;
  // These widgets get the alpha from above. The halving comes afterwards and only at the button's
  // own object, so a grandchild gets 0.5 and not 0.25.
  for (auto& c : comps) {
    auto w = std::dynamic_pointer_cast<Widget>(c);
    if (!w || !shown(*w)) continue;
    out.push_back({w, rect, scale, alpha, button});
  }
  // The content of a greyed button greys with it.
  if (button && button->object() == o && !button->interactable) alpha *= 0.5f;
  for (Object ch : o.children()) {
    if (!ch.activeSelf() || ch.get<Canvas>()) continue;  // a nested canvas is a root of its own
    walk(ch, rect, scale, alpha, button, out);
  }
}

}  // namespace

bool shown(const Component& c) {
  return !c.destroyed() && c.enabled() && c.object().activeInHierarchy();
}

std::vector<Placed> shownWidgets() {
  auto canvases = findAll<Canvas>();
  std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c->enabled(); });
  std::stable_sort(
      canvases.begin(), canvases.end(),
      [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortOrder < b->sortOrder; });
  std::vector<Placed> out;
  for (auto& c : canvases) walk(c->object(), c->screenRect(), c->scale(), 1, nullptr, out);
  return out;
}

const Placed* topmostAt(const std::vector<Placed>& widgets, Vec2 p) {
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    if (it->widget->catchesPointer() && it->rect.contains(p)) return &*it;
  return nullptr;
}

std::shared_ptr<Button> buttonAt(const std::vector<Placed>& widgets, Vec2 p) {
  if (coverAt(p)) return nullptr;  // a full-screen advert, say, is over every canvas
  const Placed* top = topmostAt(widgets, p);
  return top ? top->button : nullptr;
}

const Placed* find(const std::vector<Placed>& widgets, const Button& b) {
  for (const auto& e : widgets)
    if (e.widget.get() == &b) return &e;
  return nullptr;
}

bool pressable(const std::vector<Placed>& widgets, const Placed& entry) {
  // Labels and images inside a button carry that button too; only its own entry may pass, or focus
  // would list it once per child.
  if (!entry.button || entry.button.get() != entry.widget.get()) return false;
  if (!entry.button->interactable) return false;
  return buttonAt(widgets, center(entry.rect)) == entry.button;
}

}  // namespace sb::ui::detail
