#include "game/session/GhostRecorder.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GhostStore.h"
#include "game/vehicle/car.h"

namespace seabed {

sb::Instance<GhostRecorder> GhostRecorder::instance;

SB_REFLECT(GhostRecorder) {
  r.field("sceneName", &GhostRecorder::sceneName)
      .field("levelKey", &GhostRecorder::levelKey)
      .field("cars", &GhostRecorder::cars)
      .field("levels", &GhostRecorder::levels);
  r.readOnly("level", [](const GhostRecorder& g) { return std::to_string(g.level()); })
      .readOnly("clock", [](const GhostRecorder& g) { return std::to_string(g.clock()); })
      .readOnly("cleared", [](const GhostRecorder& g) { return g.cleared() ? "true" : "false"; })
      .readOnly("newBest", [](const GhostRecorder& g) { return g.newBest() ? "true" : "false"; })
      .readOnly("timeMs", [](const GhostRecorder& g) { return std::to_string(g.timeMs()); })
      .readOnly("bestMs",
                [](const GhostRecorder& g) { return std::to_string(g.bestMs().value_or(0)); })
      .readOnly("samples",
                [](const GhostRecorder& g) { return std::to_string(g.run().sampleCount()); })
      .readOnly("bytes",
                [](const GhostRecorder& g) { return std::to_string(g.run().encode().size()); });
  r.op("RaceGhost", &GhostRecorder::RaceGhost);
}

namespace {

GhostSample mix(const GhostSample& a, const GhostSample& b, float f) {
  GhostSample s;
  s.position = sb::lerp(a.position, b.position, f);
  s.rotation = sb::slerp(a.rotation, b.rotation, f);
  s.steer = sb::lerp(a.steer, b.steer, f);
  s.frontRpm = sb::lerp(a.frontRpm, b.frontRpm, f);
  s.rearRpm = sb::lerp(a.rearRpm, b.rearRpm, f);
  return s;
}

}  // namespace

float GhostRecorder::clock() const {
  return level_ < 0 ? 0 : static_cast<float>(sb::time::fixedTime() - start_);
}

sb::Object GhostRecorder::activeCar(int& index) const {
  for (int i = 0; i < cars.size(); ++i)
    if (cars[i] && cars[i].activeInHierarchy()) {
      index = i;
      return cars[i];
    }
  index = -1;
  return {};
}

GhostSample GhostRecorder::sampleOf(sb::Object carObject) const {
  GhostSample s;
  sb::Transform t = carObject.transform();
  s.position = t.position();
  s.rotation = t.rotation();
  if (auto c = carObject.get<car>()) {
    auto rpm = [](const sb::Ref<sb::WheelCollider>& a, const sb::Ref<sb::WheelCollider>& b) {
      float sum = 0;
      int n = 0;
      for (const auto* w : {&a, &b})
        if (*w) {
          sum += (*w)->rpm();
          ++n;
        }
      return n ? sum / static_cast<float>(n) : 0.0f;
    };
    if (c->WheelFrontLeft) s.steer = c->WheelFrontLeft->steerAngle;
    s.frontRpm = rpm(c->WheelFrontLeft, c->WheelFrontRight);
    s.rearRpm = rpm(c->WheelRearLeft, c->WheelRearRight);
  }
  return s;
}

void GhostRecorder::onStart() {
  instance.set(*this);
  level_ = sb::prefs::getInt(levelKey);
  start_ = sb::time::fixedTime();
  if (level_ >= 0 && level_ < levels.size()) {
    course_ = CourseRoute(levels[level_]).fingerprint();
    // Read the table now: the clear writes it inside the store's Together.
    ghosts::bestMs(sceneName, level_);
  } else
    level_ = -1;  // no such level: nothing to record
}

void GhostRecorder::onPhysicsStep() {
  if (level_ < 0 || cleared_) return;
  int index = -1;
  sb::Object carObject = activeCar(index);
  if (!carObject) return;
  if (car_ < 0) car_ = index;
  // The car stands where the step before left it.
  const float now = clock() - sb::time::fixedDeltaTime();
  const GhostSample s = sampleOf(carObject);
  while (run_.nextSampleTime() <= now + 1e-4f) {
    const float at = run_.nextSampleTime();
    const size_t before = run_.sampleCount();
    if (!havePrev_ || now - prevClock_ < 1e-6f) {
      run_.record(at, s);
    } else {
      const float f = std::clamp((at - prevClock_) / (now - prevClock_), 0.0f, 1.0f);
      run_.record(at, mix(prev_, s, f));
    }
    if (run_.sampleCount() == before && run_.nextSampleTime() <= at) break;  // cannot happen
  }
  prev_ = s;
  prevClock_ = now;
  havePrev_ = true;
}

void GhostRecorder::levelCleared() {
  if (level_ < 0 || cleared_) return;
  int index = -1;
  sb::Object carObject = activeCar(index);
  if (!carObject) return;
  cleared_ = true;
  run_.car = car_ >= 0 ? car_ : index;
  run_.course = course_;
  run_.finish(clock(), sampleOf(carObject));
  newBest_ = ghosts::keepIfBest(sceneName, level_, run_);
  best_ = newBest_ ? std::optional<int32_t>(run_.timeMs) : ghosts::bestMs(sceneName, level_);
}

void GhostRecorder::RaceGhost() {
  if (!cleared_) return;
  ghosts::raceNext(sceneName, level_, run_);
}

void noteClearForGhost() {
  if (GhostRecorder::instance.alive()) GhostRecorder::instance->levelCleared();
}

}  // namespace seabed
