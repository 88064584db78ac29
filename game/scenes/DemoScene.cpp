/*
 * Assembles a small fogged scene object by object and gives its box a component that turns it and
 * counts presses. A press of the button reaches the spinner through its reflected op name, and the
 * new count shows once onFrame next rewrites the label. The scene builder has to set counterLabel,
 * since onFrame uses it without a check.
 */
#include "game/scenes/DemoScene.h"

#include "engine/render/Render.h"

namespace seabed {

SB_REFLECT(DemoSpinner) {
  r.field("degreesPerSecond", &DemoSpinner::degreesPerSecond)
      .field("presses", &DemoSpinner::presses)
      .field("counterLabel", &DemoSpinner::counterLabel)
      .field("pressButton", &DemoSpinner::pressButton);
  // buildDemoScene binds its button to the string "press", so a renamed op has to change there
  // too.
  r.op("press", &DemoSpinner::press).op("reset", &DemoSpinner::reset);
}

void DemoSpinner::press() {
  ++presses;
}
void DemoSpinner::reset() {
  presses = 0;
}

void DemoSpinner::onFrame() {
  // Scaling by the frame time keeps the speed independent of the frame rate: at the default 45
  // degrees a second a full turn takes 8 seconds.
  transform().rotate({0, degreesPerSecond * sb::time::deltaTime(), 0}, sb::Space::World);
  counterLabel->text = "Presses: " + std::to_string(presses);
}

void buildDemoScene() {
  using namespace sb;
  auto& rs = render::settings();
  rs.fog = true;
  rs.fogColor = Color(0.55f, 0.7f, 0.8f);
  rs.fogDensity = 0.03f;
  rs.ambientLight = Color(0.3f, 0.3f, 0.35f);

  Object cam = Object::create("Main Camera");
  cam.setTag("MainCamera");
  auto& camera = cam.add<render::Camera>();
  camera.clearMode = render::ClearMode::Color;
  // Clearing to the fog colour lets the far ground fade into the background without a visible
  // edge.
  camera.backgroundColor = rs.fogColor;
  cam.transform().setPosition({0, 2, -6});
  cam.transform().lookAt({0, 0.5f, 0});

  Object sun = Object::create("Sun");
  sun.add<render::Light>();
  sun.transform().setEulerAngles({50, 30, 0});

  Object ground = Object::create("Ground");
  render::Material groundMat = render::Material::create("Lit", "Ground");
  groundMat.setMainColor(Color(0.85f, 0.8f, 0.6f));
  ground.add<render::MeshRenderer>(render::Mesh::primitive(render::PrimitiveShape::Plane),
                                   groundMat);
  ground.transform().setLocalScale({2, 1, 2});

  Object box = Object::create("Box");
  render::Material boxMat = render::Material::create("Lit", "Box");
  boxMat.setMainColor(Color(0.9f, 0.3f, 0.2f));
  box.add<render::MeshRenderer>(render::Mesh::primitive(render::PrimitiveShape::Box), boxMat);
  box.transform().setPosition({0, 0.75f, 0});
  auto& spinner = box.add<DemoSpinner>();

  Object canvas = Object::create("Canvas");
  canvas.add<ui::Canvas>();
  Object label = Object::create("Counter", canvas);
  auto& labelRect = label.add<ui::UiRect>();
  labelRect.anchor = ui::Anchor::Top;
  labelRect.offset = {0, -40};
  labelRect.size = {300, 40};
  spinner.counterLabel = label.add<ui::Label>();
  spinner.counterLabel->text = "Presses: 0";

  Object button = Object::create("Press", canvas);
  auto& buttonRect = button.add<ui::UiRect>();
  buttonRect.anchor = ui::Anchor::Bottom;
  buttonRect.offset = {0, 50};
  buttonRect.size = {200, 56};
  auto& b = button.add<ui::Button>();
  b.text = "Press";
  b.addCall(spinner, "press");
  spinner.pressButton = b;
}

}  // namespace seabed
