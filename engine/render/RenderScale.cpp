// Frame timing and the render scale that follows it (dynamic resolution).
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/RenderCore.h"

namespace sb::render {
namespace {

constexpr double kSmoothing = 0.1;    // each frame's weight in the smoothed frame time
constexpr int kSettleFrames = 20;     // frames between two changes of scale
constexpr double kTooSlow = 1.08;     // past the target by this much: scale down
constexpr double kFastEnough = 0.75;  // under this share of the target: scale up
constexpr float kStep = 0.05f;        // scales are whole steps of this

float toStep(float s) {
  return std::round(s / kStep) * kStep;
}

// Down in proportion to the excess (the cost goes with the pixels, the square of
// the scale), by one to three steps; up one step at a time.
void adjust(ScaleState& s, const DynamicResolution& d) {
  const double target = 1000.0 / d.targetFps;
  if (++s.framesSinceChange < kSettleFrames) return;
  float next = s.scale;
  if (s.frameMs > target * kTooSlow && s.scale > d.floor) {
    const auto wanted = static_cast<float>(s.scale * std::sqrt(target / s.frameMs));
    next = s.scale - std::clamp(s.scale - wanted, kStep, 3 * kStep);
  } else if (s.frameMs < target * kFastEnough && s.scale < 1) {
    next = s.scale + kStep;
  }
  next = std::clamp(toStep(next), d.floor, 1.0f);
  if (next == s.scale) return;
  s.scale = next;
  s.framesSinceChange = 0;
}

}  // namespace

void stepRenderScale(ScaleState& s, double ms, const DynamicResolution& d) {
  s.frameMs = s.frameMs <= 0 ? ms : s.frameMs * (1 - kSmoothing) + ms * kSmoothing;
  if (d.targetFps > 0) adjust(s, d);
}

void beginFrameTiming(RenderCore& c) {
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (c.lastFrameStart >= 0) stepRenderScale(c.scaling, (now - c.lastFrameStart) * 1000, c.dynamic);
  c.lastFrameStart = now;
}

void setDynamicResolution(DynamicResolution d) {
  RenderCore* c = core();
  if (!c) return;
  d.floor = std::clamp(d.floor, 0.25f, 1.0f);
  d.targetFps = std::max(d.targetFps, 0.0f);
  c->dynamic = d;
  c->scaling.framesSinceChange = 0;
  if (d.targetFps <= 0) c->scaling.scale = 1;
  c->scaling.scale = std::clamp(c->scaling.scale, d.floor, 1.0f);
}

DynamicResolution dynamicResolution() {
  const RenderCore* c = core();
  return c ? c->dynamic : DynamicResolution{};
}

float renderScale() {
  const RenderCore* c = core();
  return c ? c->scaling.scale : 1.0f;
}

void setRenderScale(float scale) {
  RenderCore* c = core();
  if (!c) return;
  c->dynamic.targetFps = 0;
  c->scaling.scale = std::clamp(scale, 0.25f, 1.0f);
}

double frameMilliseconds() {
  const RenderCore* c = core();
  return c ? c->scaling.frameMs : 0;
}

}  // namespace sb::render
