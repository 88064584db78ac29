// Scalar helpers: clamping, interpolation, angle wrapping, rounding and the
// critically damped spring used by cameras and gauges.
#include <algorithm>
#include <climits>

#include "engine/math/Math.h"

namespace sb {

float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return clamp01((v - a) / (b - a));
}

float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}

// The distance test comes first so the last step lands exactly on target instead of stepping over
// it. A negative maxDelta moves away from target.
float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

// From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
// -20. Exactly 180 stays positive.
float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float repeat(float t, float length) {
  // Written as a negated test so that a NaN length also returns 0.
  if (!(length > 0.0f)) return 0.0f;
  float r = t - std::floor(t / length) * length;
  // Rounding in t / length can land a hair outside the range; fold it back so
  // the result really is in [0, length).
  if (r < 0.0f) r += length;
  // Must follow the addition above: a tiny negative r plus length can round to length itself,
  // which this brings back to 0.
  if (r >= length) r -= length;
  if (r < 0.0f) r = 0.0f;
  return r;
}

float pingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = repeat(t, length * 2.0f);
  // Folds the doubled range into a triangle wave: t = 4 with length 3 wraps to 4 in [0, 6) and
  // gives 3 - |4 - 3| = 2.
  return length - std::fabs(r - length);
}

float roundHalfEven(float v) {
  // Every float is exact as a double, so the halfway test below is exact too.
  const double d = v;
  const double lo = std::floor(d);
  const double frac = d - lo;
  double r = lo;
  if (frac > 0.5) {
    r = lo + 1.0;
  } else if (frac == 0.5) {
    // Works for negatives too: -2.5 has lo = -3, which is odd, so the result is -2.
    r = std::fmod(lo, 2.0) == 0.0 ? lo : lo + 1.0;
  }
  return static_cast<float>(r);
}

int roundToInt(float v) {
  // Converting NaN or an out-of-range value to int is undefined, so NaN becomes 0 and the checks
  // below saturate, infinities included.
  if (std::isnan(v)) return 0;
  const double r = roundHalfEven(v);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

namespace {

// Shared part of the spring: the decay factor for this step.
struct Spring {
  float omega;
  float decay;
};

Spring springFor(float smoothTime, float dt) {
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Rational approximation of exp(-x). With smoothTime 0.5 and dt 0.25, omega is 4 and x is 1,
  // giving 1 / 2.715 = 0.3683 against 0.3679.
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  if (!(dt > 0.0f)) return current;  // no time passed: nothing moves
  smoothTime = std::max(0.0001f, smoothTime);
  const Spring s = springFor(smoothTime, dt);
  const float originalTarget = target;
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float change = clamp(current - target, -maxChange, maxChange);
  // Moves the working target so its gap to current is the limited change; originalTarget stays
  // untouched for the overshoot test.
  target = current - change;
  const float temp = (velocity + s.omega * change) * dt;
  velocity = (velocity - s.omega * temp) * s.decay;
  float output = target + (change + temp) * s.decay;
  // Never pass the target: land on it and stop.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed) {
  // Re-expresses target next to current, so 350 towards 10 aims at 370. The result is not wrapped
  // back into [0, 360).
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, dt, maxSpeed);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const Spring s = springFor(smoothTime, dt);
  const Vec3 originalTarget = target;
  Vec3 change = current - target;
  const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
  const float sqr = change.sqrLength();
  // Limits the length rather than each component, which keeps the direction. Passing the test
  // implies sqr > 0, so the division is defined.
  if (sqr > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqr));
  target = current - change;
  const Vec3 temp = (velocity + change * s.omega) * dt;
  velocity = (velocity - temp * s.omega) * s.decay;
  Vec3 output = target + (change + temp) * s.decay;
  // A positive dot product means output lies beyond the target as seen from current.
  if (dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = Vec3::zero();
  }
  return output;
}

bool approximately(float a, float b, float tol) {
  // The tolerance is absolute, not scaled to the operands; any NaN operand gives false.
  return std::fabs(a - b) <= tol;
}

}  // namespace sb
