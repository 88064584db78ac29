#include "game/session/GhostCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "game/session/GhostStore.h"
#include "game/vehicle/car.h"

namespace seabed {

namespace render = sb::render;
using sb::Object;

SB_REFLECT(GhostCar) {
  r.field("sceneName", &GhostCar::sceneName)
      .field("levelKey", &GhostCar::levelKey)
      .field("cars", &GhostCar::cars)
      .field("levels", &GhostCar::levels)
      .field("ghostLayer", &GhostCar::ghostLayer)
      .field("gapPlate", &GhostCar::gapPlate)
      .field("gapText", &GhostCar::gapText)
      .field("model", &GhostCar::model);
  r.readOnly("racing", [](const GhostCar& g) { return g.racing() ? "true" : "false"; })
      .readOnly("clock", [](const GhostCar& g) { return std::to_string(g.clock()); })
      .readOnly("gap", [](const GhostCar& g) { return std::to_string(g.gap()); })
      .readOnly("timeMs",
                [](const GhostCar& g) { return std::to_string(g.racing() ? g.run()->timeMs : 0); })
      .readOnly("height",
                [](const GhostCar& g) {
                  return std::to_string(g.model ? g.model.transform().position().y : 0.0f);
                })
      // What could touch anything: none of either, ever.
      .readOnly("colliders", [](const GhostCar& g) {
        size_t n = 0;
        if (g.model)
          n = g.model.getAllInChildren<sb::Collider>(true).size() +
              g.model.getAllInChildren<sb::Rigidbody>(true).size() +
              g.model.getAllInChildren<sb::audio::AudioSource>(true).size();
        return std::to_string(n);
      });
}

namespace {

const sb::Color kTint(0.72f, 0.92f, 1.0f);

// The ghost's version of a car's material: its colour paled towards the tint.
render::Material ghostMaterial(const render::Material& source) {
  static std::map<std::string, render::Material> made;
  const std::string name = "Ghost" + (source.valid() ? source.name() : std::string("Plain"));
  auto it = made.find(name);
  if (it != made.end() && it->second.valid()) return it->second;
  render::Material m = render::Material::create("Ghost", name);
  if (!m.valid()) return m;
  sb::Color c = source.valid() ? source.mainColor() : kTint;
  sb::Color pale = sb::lerp(sb::Color(c.r, c.g, c.b, 1), kTint, 0.45f);
  pale.a = 0.38f;
  m.setMainColor(pale);
  made[name] = m;
  return m;
}

// Copies the look of src (its meshes, names and local poses, nothing else) under parent.
Object copyLook(Object src, Object parent, int layer) {
  Object o = Object::create(src.name(), parent);
  o.setLayer(layer);
  sb::Transform from = src.transform(), to = o.transform();
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  if (auto mr = src.get<render::MeshRenderer>(); mr && mr->mesh.valid()) {
    auto& r = o.add<render::MeshRenderer>();
    r.mesh = mr->mesh;
    std::vector<render::Material> mats;
    for (const render::Material& m : mr->sharedMaterialsView()) mats.push_back(ghostMaterial(m));
    r.setSharedMaterials(std::move(mats));
  }
  for (Object child : src.children())
    if (child.activeSelf()) copyLook(child, o, layer);
  return o;
}

// The path of o below root ("" when it is not below it).
std::string pathBelow(Object o, Object root) {
  std::string path;
  for (Object at = o; at; at = at.parent()) {
    if (at == root) return path;
    path = path.empty() ? at.name() : at.name() + "/" + path;
  }
  return "";
}

}  // namespace

float GhostCar::clock() const {
  return static_cast<float>(sb::time::fixedTime() - start_);
}

void GhostCar::onStart() {
  start_ = sb::time::fixedTime();
  if (gapPlate) gapPlate.setActive(false);
  const int level = sb::prefs::getInt(levelKey);
  if (level < 0 || level >= levels.size()) return;
  route_ = CourseRoute(levels[level]);
  run_ = ghosts::takeRace(sceneName, level);
  if (!run_ && ghosts::enabled())
    run_ = ghosts::load(sceneName, level, route_.fingerprint(), cars.size());
  if (!run_) return;
  Object source = run_->car >= 0 && run_->car < cars.size() ? cars[run_->car] : Object();
  Object look = source ? source.findChild("Model") : Object();
  if (!look) {
    sb::logLine("ghost: the scene has no car " + std::to_string(run_->car) +
                " to copy; the level plays without a ghost");
    run_.reset();
    return;
  }
  buildModel(look);
  // How far along the road the ghost had come by each sample.
  reach_.clear();
  int hint = 0;
  for (size_t i = 0; i < run_->sampleCount(); ++i) {
    const float p = route_.progress(run_->at(run_->sampleTime(i)).position, hint);
    reach_.push_back(reach_.empty() ? p : std::max(reach_.back(), p));
  }
  pose(0);
  if (gapPlate) gapPlate.setActive(true);
}

void GhostCar::buildModel(Object carModel) {
  model = Object::create("GhostCar", object());
  model.setLayer(ghostLayer);
  Object look = copyLook(carModel, model, ghostLayer);
  wheels_.clear();
  Object carRoot = carModel.parent();
  if (auto c = carRoot ? carRoot.get<car>() : sb::Ref<car>()) {
    const std::pair<Object, bool> w[] = {
        {c->wheelFL, true}, {c->wheelFR, true}, {c->wheelRL, false}, {c->wheelRR, false}};
    for (const auto& [wheel, front] : w) {
      const std::string path = wheel ? pathBelow(wheel, carModel) : "";
      Object copy = path.empty() ? Object() : look.findChild(path);
      if (copy) wheels_.push_back({copy, copy.transform().localPosition(), front});
    }
  }
}

void GhostCar::pose(float t) {
  const GhostPose p = run_->at(t);
  model.transform().setPositionAndRotation(p.position, p.rotation);
  for (const Wheel& w : wheels_) {
    const float spin = w.front ? p.frontSpin : p.rearSpin;
    sb::Quat q = sb::Quat::angleAxis(spin, sb::Vec3::right());
    if (w.front) q = sb::Quat::angleAxis(p.steer, sb::Vec3::up()) * q;
    w.object.transform().setLocalPosition(w.rest);
    w.object.transform().setLocalRotation(q);
  }
}

// The clock time at which the ghost first came `progress` metres along the road.
float GhostCar::ghostTimeAt(float progress) const {
  if (reach_.empty()) return 0;
  if (progress <= reach_.front()) return 0;
  if (progress >= reach_.back()) return run_->duration();
  const size_t k = static_cast<size_t>(std::lower_bound(reach_.begin(), reach_.end(), progress) -
                                       reach_.begin());
  const float p0 = reach_[k - 1], p1 = reach_[k];
  const float t0 = run_->sampleTime(k - 1), t1 = run_->sampleTime(k);
  return p1 > p0 ? t0 + (progress - p0) / (p1 - p0) * (t1 - t0) : t1;
}

void GhostCar::onLateFrame() {
  if (!run_) return;
  const float t = clock();
  pose(t);
  Object player;
  for (Object c : cars)
    if (c && c.activeInHierarchy()) {
      player = c;
      break;
    }
  if (!player) return;
  const float progress = route_.progress(player.transform().position(), playerHint_);
  gap_ = t - ghostTimeAt(progress);
  showGap();
}

void GhostCar::showGap() {
  if (!gapText) return;
  const int hundredths = static_cast<int>(std::lround(gap_ * 100));
  if (shown_ && hundredths == shownHundredths_) return;
  shown_ = true;
  shownHundredths_ = hundredths;
  const int a = std::abs(hundredths);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%d.%02d", hundredths < 0 ? '-' : '+', a / 100, a % 100);
  gapText->text = buf;
  gapText->color = hundredths <= 0 ? aheadColor : behindColor;
}

}  // namespace seabed
