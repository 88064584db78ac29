#include "engine/ui/Click.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Cover.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Tree.h"

namespace sb::ui {
namespace {

// The outermost inactive object on the way up, which is what hides b.
std::string hiddenBy(Object o) {
  std::string name;
  for (; o.alive(); o = o.parent())
    if (!o.activeSelf()) name = o.path();
  return name;
}

}  // namespace

bool pointerOnUi(Vec2 pixel) {
  if (coverAt(pixel)) return true;
  return detail::topmostAt(detail::shownWidgets(), pixel) != nullptr;
}

ClickResult clickAsPlayer(Button& b) {
  if (b.destroyed()) return {false, "the button is destroyed"};
  Object o = b.object();
  if (!o.activeInHierarchy()) return {false, "hidden (" + hiddenBy(o) + " is inactive)"};
  if (!b.enabled()) return {false, "its Button component is disabled"};
  Ref<Canvas> canvas = o.getInParent<Canvas>();
  if (!canvas) return {false, "not on a canvas"};
  if (!canvas->enabled()) return {false, "its canvas is disabled"};
  if (!b.interactable) return {false, "not interactable"};
  // entry and top below point into this vector, so it has to stay unchanged until the checks are
  // done.
  auto widgets = detail::shownWidgets();
  const detail::Placed* entry = detail::find(widgets, b);
  if (!entry) return {false, "hidden"};
  // Covers are not widgets, so the hit test further down would not see them.
  if (auto cover = coverAt(center(entry->rect)))
    return {false, "covered at its centre by " + cover->by};
  const detail::Placed* top = detail::topmostAt(widgets, center(entry->rect));
  // Compares the button that would take the press, not the widget that was hit, so an image inside
  // b lying over its centre still counts as b.
  if (!top || top->button.get() != &b) {
    std::string what = top ? top->widget->className() + " on " + top->widget->object().path()
                           : std::string("nothing");
    return {false, "covered at its centre by " + what};
  }
  b.press();
  return {true, ""};
}

Ref<Button> buttonOf(Object obj, const std::shared_ptr<Component>& comp) {
  // A live button given directly wins; any other live component leads to the button on its own
  // object, and obj counts only when comp is null or destroyed.
  if (auto b = std::dynamic_pointer_cast<Button>(comp); b && !b->destroyed()) return Ref<Button>(b);
  if (comp && !comp->destroyed()) return comp->object().get<Button>();
  return obj.alive() ? obj.get<Button>() : Ref<Button>();
}

std::string clickForScenario(Object obj, const std::shared_ptr<Component>& comp) {
  Ref<Button> b = buttonOf(obj, comp);
  if (!b) return "no button there";
  ClickResult r = clickAsPlayer(*b);
  return r.ok ? "" : r.reason;
}

std::optional<std::string> textOf(Object obj, const std::shared_ptr<Component>& comp) {
  if (auto l = std::dynamic_pointer_cast<Label>(comp); l && !l->destroyed()) return l->text;
  if (auto b = std::dynamic_pointer_cast<Button>(comp); b && !b->destroyed()) return b->labelText();
  Object o = comp && !comp->destroyed() ? comp->object() : obj;
  if (!o.alive()) return std::nullopt;
  if (auto l = o.get<Label>()) return l->text;
  if (auto b = o.get<Button>()) return b->labelText();
  return std::nullopt;
}

std::optional<bool> interactableOf(Object obj, const std::shared_ptr<Component>& comp) {
  Ref<Button> b = buttonOf(obj, comp);
  if (!b) return std::nullopt;
  return b->interactable;
}

}  // namespace sb::ui
