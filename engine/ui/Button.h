// A pressable rectangle with a list of click actions.
//
// Each action either runs a registered operation by name on a component (with an
// optional integer, e.g. a level number or a build index) or runs code. Actions
// run in list order, once per press; an error in one is logged and the rest still
// run. The button draws its own background and text; child labels and images draw
// on top of it (at half alpha while the button is greyed).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Widget.h"

namespace sb::ui {

struct ButtonAction {
  Ref<Component> target;  // runs target.call(op, arg)...
  std::string op;
  std::optional<int> arg;
  std::function<void()> code;  // ...or this, when there is no op

  static ButtonAction call(Component& target, std::string op, std::optional<int> arg = {});
  static ButtonAction run(std::function<void()> code);
  std::string describe() const;  // "Menu.LoadScene(2)", "code"
};

class Button : public Widget {
  SB_COMPONENT(Button)

 public:
  Button() = default;
  explicit Button(std::string label) : text(std::move(label)) {}

  // A greyed button draws greyedColor and takes no press, from a pointer, the
  // keyboard or the scenario `click`; it still covers what lies below it.
  bool interactable = true;
  // Keyboard and controller focus can land here. Switch off for buttons whose keys
  // mean something else meanwhile (the in-game pause button while driving).
  bool navigable = true;
  std::string text;     // drawn centred on the background; empty: none
  float textSize = 24;  // dp
  Color textColor = Color::black();
  Color normalColor = Color::rgb8(230, 230, 230);
  Color pressedColor = Color::rgb8(180, 180, 180);  // while a pointer is held on it
  Color greyedColor = Color::rgb8(160, 160, 160, 128);
  // The text's alpha while greyed: 1 for a choice drawn as the chosen one (it is
  // not pressable because it is already chosen, not because it is disabled).
  float greyedTextAlpha = 0.5f;
  render::TextureHandle texture;  // background picture tinted by the colour above
  std::vector<ButtonAction> actions;

  Button& addCall(Component& target, const std::string& op, std::optional<int> arg = {});
  Button& addCode(std::function<void()> code);

  // Runs every action once, in order, without any of the checks a player's press
  // goes through (see clickAsPlayer and the UI subsystem for those).
  void press();

  // The text a player reads on the button: its own, or else its first child label's.
  std::string labelText() const;

  void draw(const WidgetDraw& d) const override;
  bool catchesPointer() const override { return true; }
};

}  // namespace sb::ui

namespace sb {

// Lets a button's action list be read and copied like a registered reference array:
// tools see each action's target, and copying an object tree retargets actions that
// point into the tree to the copy.
template <>
struct FieldTraits<ui::ButtonAction> {
  static constexpr bool supported = true, objects = true;
  static std::string text(const ui::ButtonAction& a) { return a.describe(); }
  static bool set(ui::ButtonAction&, const std::string&) { return false; }
  static Object object(const ui::ButtonAction& a);
  static std::shared_ptr<Component> component(const ui::ButtonAction& a) { return a.target.lock(); }
  static void remap(ui::ButtonAction& a, const std::function<Object(Object)>& map);
};

}  // namespace sb
