/*
 * Implements a button that runs a list of actions when pressed and draws itself by state. An
 * action either calls a named operation on a target component or runs a piece of code; a non-empty
 * `op` marks the first kind. The field traits at the end let actions follow their target when
 * objects are copied.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/ui/Label.h"

namespace sb::ui {

// These names are how fields are found by text, for instance by resolveField for
// `Button.textSize`; renaming one breaks the scripts that use it.
SB_REFLECT(Button) {
  r.field("interactable", &Button::interactable);
  r.field("navigable", &Button::navigable);
  r.field("text", &Button::text);
  r.field("textSize", &Button::textSize);
  r.field("textColor", &Button::textColor);
  r.field("normalColor", &Button::normalColor);
  r.field("pressedColor", &Button::pressedColor);
  r.field("greyedColor", &Button::greyedColor);
  r.field("actions", &Button::actions);
}

ButtonAction ButtonAction::call(Component& target, std::string op, std::optional<int> arg) {
  // A misspelt operation shows when the button is wired, not when someone presses it.
  const OpInfo* info = target.classInfo().op(op);
  if (!info)
    logError("button wiring: no operation \"" + op + "\" on " + target.className());
  else if (info->takesInt != arg.has_value())
    logError("button wiring: operation " + target.className() + "." + op +
             (info->takesInt ? " needs an integer argument" : " takes no argument"));
  ButtonAction a;
  a.target = Ref<Component>(target);
  // `op` is moved from here, so the messages above must come first.
  a.op = std::move(op);
  a.arg = arg;
  return a;
}

ButtonAction ButtonAction::run(std::function<void()> code) {
  // `op` stays empty, which is how press() and describe() recognise code.
  ButtonAction a;
  a.code = std::move(code);
  return a;
}

// Gives for example `Door.open(2)`, or `null.open(2)` once the target is gone.
std::string ButtonAction::describe() const {
  if (op.empty()) return code ? "code" : "nothing";
  auto t = target.lock();
  std::string s = (t ? t->className() : std::string("null")) + "." + op;
  if (arg) s += "(" + std::to_string(*arg) + ")";
  return s;
}

Button& Button::addCall(Component& target, const std::string& op, std::optional<int> arg) {
  actions.push_back(ButtonAction::call(target, op, arg));
  return *this;
}

Button& Button::addCode(std::function<void()> code) {
  actions.push_back(ButtonAction::run(std::move(code)));
  return *this;
}

// Runs the actions in list order. `interactable` is not consulted, so a greyed button runs them
// too.
void Button::press() {
  // A copy: an action may change this list, or destroy the button.
  std::vector<ButtonAction> list = actions;
  // Built before the loop, since an action may destroy the button and its path could not be asked
  // for afterwards.
  std::string where = destroyed() ? std::string("button") : "button " + object().path();
  for (const auto& a : list) {
    if (!a.op.empty()) {
      auto t = a.target.lock();
      if (!t) {
        logError(where + ": the target of action \"" + a.op + "\" is missing");
        // A missing target costs just this action; the rest still run.
        continue;
      }
      t->call(a.op, a.arg);
    } else if (a.code) {
      runHook(*this, "click", a.code);
    }
  }
}

// The button's own text wins over a Label among its children. draw() paints the own text alone.
std::string Button::labelText() const {
  if (!text.empty()) return text;
  if (auto l = object().getInChildren<Label>(true)) return l->text;
  return "";
}

void Button::draw(const WidgetDraw& d) const {
  // Greyed wins over held, so a disabled button does not show as pressed.
  Color bg = !interactable ? greyedColor : (d.held ? pressedColor : normalColor);
  bg = withAlpha(bg, d.alpha);
  if (texture.valid())
    render::drawTexture(d.rect, texture, bg);
  else
    render::drawRect(d.rect, bg);
  if (!text.empty()) {
    // Both factors fade the text: alpha 0.5 with greyedTextAlpha 0.4 gives 0.2.
    float a = d.alpha * (interactable ? 1.0f : greyedTextAlpha);
    render::drawText(d.rect, text, textSize * d.scale, withAlpha(textColor, a),
                     render::HAlign::Center, render::VAlign::Middle);
  }
}

}  // namespace sb::ui

namespace sb {

Object FieldTraits<ui::ButtonAction>::object(const ui::ButtonAction& a) {
  auto t = a.target.lock();
  return t ? t->object() : Object{};
}

void FieldTraits<ui::ButtonAction>::remap(ui::ButtonAction& a,
                                          const std::function<Object(Object)>& map) {
  auto t = a.target.lock();
  if (!t) return;
  Object from = t->object();
  Object to = map(from);
  // The map gave the same object back, so the action keeps its target.
  if (to == from) return;
  // The same component of the copy: the one of the same class at the same place.
  int nth = 0;
  for (auto& c : from.components()) {
    if (c == t) break;
    if (c->className() == t->className()) ++nth;
  }
  // Cleared before the search, so that without a counterpart the action ends up with no target
  // instead of acting on the original.
  a.target = {};
  if (!to.alive()) return;
  for (auto& c : to.components())
    if (c->className() == t->className() && nth-- == 0) {
      a.target = Ref<Component>(c);
      return;
    }
}

}  // namespace sb
