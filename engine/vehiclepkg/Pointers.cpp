#include "engine/vehiclepkg/Pointers.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Cover.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace sb::vehiclepkg::detail {

std::vector<Pointer> pointersDown() {
  std::vector<Pointer> out;
  if (input::mouseButton(0)) out.push_back({true, 0, input::mousePosition()});
  for (int i = 0; i < input::touchCount(); ++i) {
    input::Touch t = input::touch(i);
    if (t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Canceled) continue;
    out.push_back({false, t.id, t.position});
  }
  return out;
}

std::vector<render::Rect> coverAbove(const ui::Canvas& canvas) {
  auto canvases = findAll<ui::Canvas>();
  std::erase_if(canvases, [](const Ref<ui::Canvas>& c) { return !c->enabled(); });
  // The drawing order of the UI: by sort order, ties in the order the canvases were made.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Ref<ui::Canvas>& a, const Ref<ui::Canvas>& b) {
                     return a->sortOrder < b->sortOrder;
                   });
  auto mine = std::find_if(canvases.begin(), canvases.end(),
                           [&](const Ref<ui::Canvas>& c) { return &c.get() == &canvas; });
  std::vector<render::Rect> out;
  for (const auto& c : ui::screenCovers()) out.push_back(c.rect);  // over every canvas
  if (mine == canvases.end()) return out;  // not drawn itself: nothing to be covered by
  for (auto it = mine + 1; it != canvases.end(); ++it) {
    Object root = (*it)->object();
    for (auto& w : root.getAllInChildren<ui::Widget>()) {
      if (!w->enabled() || !w->catchesPointer()) continue;
      Object o = w->object();
      // A nested canvas is a root of its own and has its own place in the order.
      if (o.getInParent<ui::Canvas>().lock().get() != &it->get()) continue;
      if (auto placed = ui::placeOf(o)) out.push_back(placed->rect);
    }
  }
  return out;
}

bool inside(const std::vector<render::Rect>& rects, Vec2 p) {
  return std::any_of(rects.begin(), rects.end(),
                     [&](const render::Rect& r) { return r.contains(p); });
}

}  // namespace sb::vehiclepkg::detail
