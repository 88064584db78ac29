#include "game/scenes/ChaseCameras.h"

#include "engine/render/Render.h"
#include "game/frontend/Car_Selection.h"
#include "game/frontend/carselection.h"
#include "game/session/SmoothFollow.h"
#include "game/session/SmoothFollow2.h"
#include "game/session/smoothfollow2City.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/car.h"

namespace seabed {

namespace {

using sb::Object;
using sb::Vec3;

// The scene's tuning of the trailing view: the yaw settles in about a third of a
// second, the height a little slower, so bumps do not shake the picture.
constexpr float kRotationDamping = 3;
constexpr float kHeightDamping = 2;

Object camera(const char* name) {
  Object o = Object::create(name);
  o.setTag(ids::kTagMainCamera);
  auto& cam = o.add<sb::render::Camera>();
  cam.fieldOfView = 60;
  cam.nearClip = 0.3f;
  cam.farClip = 1500;
  return o;
}

// A pose in the start point's frame (none: the origin's), looking at the start point.
void placeBy(Object cam, Object start, Vec3 local) {
  sb::Transform t = cam.transform();
  if (!start) {
    t.setPosition(local);
    t.lookAt({});
    return;
  }
  t.setPosition(start.transform().transformPoint(local));
  t.lookAt(start.transform().position());
}

// The car the showroom camera follows: the last showroom's shown car, which the
// gameplay scene cannot change (none when that showroom has not run).
Object showroomCar(const std::vector<Object>& cars, ShowroomSet set) {
  int k = -1;
  if (set == ShowroomSet::First && !carselection::instance.empty())
    k = carselection::instance->mycar;
  if (set == ShowroomSet::Second && !Car_Selection::instance.empty())
    k = Car_Selection::instance->my_car;
  if (k < 0 || k >= static_cast<int>(cars.size())) return {};
  return cars[static_cast<size_t>(k)];
}

}  // namespace

Object startPointOf(const std::vector<Object>& levels, int level) {
  if (level < 0 || level >= static_cast<int>(levels.size())) return {};
  return levels[static_cast<size_t>(level)].findChild(ids::startPointName(level));
}

ChaseViews addChaseCameras(const std::vector<Object>& cars, Object start, ShowroomSet set) {
  ChaseViews v;
  v.follow = camera("FollowCamera");
  placeBy(v.follow, start, {0, 5, -10});
  auto& trail = v.follow.add<SmoothFollow>();
  trail.setDamping(kRotationDamping, kHeightDamping);

  v.showroom = camera("ShowroomCamera");
  placeBy(v.showroom, start, {9, 3.5f, 4});  // beside the road, a little ahead of the car
  v.showroom.setActive(false);
  sb::Array<Object> targets;
  for (Object c : cars) targets.push_back(c);
  if (set == ShowroomSet::First)
    v.showroom.add<smoothfollow2>().targetcar = targets;
  else
    v.showroom.add<SmoothFollow2>().target_cars = targets;
  trail.cars_follow = targets;

  v.showroomTarget = showroomCar(cars, set);
  for (Object c : cars) {
    if (Object fixed = c.findChild("ChaseCamera")) fixed.setActive(false);
    auto rig = c.get<car>();
    if (!rig || rig->cams.size() < 2) continue;
    Object interior = rig->cams[1];
    rig->cams = {v.follow, interior, v.showroom};
    rig->viewTargets = {Object{}, Object{}, v.showroomTarget};
  }
  return v;
}

}  // namespace seabed
