// Engine math: vectors, quaternions, 4x4 matrices, colours and scalar helpers.
//
// Convention: Y up, Z forward, X right, left-handed. Euler angles are in degrees
// and are applied z first, then x, then y (so R = Ry * Rx * Rz acting on column
// vectors). Matrices are column-major (m[col][row] layout, as OpenGL expects)
// and act on column vectors: p' = M * p.
#pragma once

#include <cmath>
#include <cstdint>

namespace sb {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; the zero vector stays zero.
  inline Vec3 normalized() const;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

inline float dot(Vec3 a, Vec3 b);
inline Vec3 cross(Vec3 a, Vec3 b);  // left-handed: cross(right, up) == forward
inline Vec3 scale(Vec3 a, Vec3 b);  // component-wise product
inline float distance(Vec3 a, Vec3 b);
inline Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to 0..1
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Unsigned angle between two vectors in degrees (0..180).
float angle(Vec3 a, Vec3 b);
Vec3 project(Vec3 v, Vec3 onNormal);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vec4&) const = default;
  constexpr Vec3 xyz() const { return {x, y, z}; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  // Rotation by Euler angles in degrees: z first, then x, then y.
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // Rotation of angleDeg degrees about axis (need not be unit length).
  static Quat angleAxis(float angleDeg, Vec3 axis);
  // Rotation whose forward (+Z) points along forward and whose up is as close to
  // up as possible. A zero forward gives the identity.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // Shortest rotation taking direction from onto direction to.
  static Quat fromToRotation(Vec3 from, Vec3 to);

  // Euler angles in degrees, each in [0, 360), such that euler(result) == *this.
  Vec3 eulerAngles() const;
  Quat inverse() const;  // conjugate of the normalised quaternion
  Quat normalized() const;
  inline Quat operator*(Quat o) const;  // apply o first, then this
  inline Vec3 operator*(Vec3 v) const;  // rotate v
};

inline float dot(Quat a, Quat b);
// Angle between two rotations in degrees.
float angle(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);  // t clamped; takes the shorter way
Quat nlerp(Quat a, Quat b, float t);  // normalised lerp, t clamped, shorter way
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 identity() { return {}; }
  static Mat4 translate(Vec3 t);
  static Mat4 rotate(Quat q);
  static Mat4 scale(Vec3 s);
  // Translate * rotate * scale.
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // Perspective projection, fovY in degrees, mapping view space (camera looking
  // down +Z, left-handed) to OpenGL clip space (-1..1 depth).
  // Degenerate parameters (fovY outside 0..180, aspect <= 0, near <= 0,
  // far <= near) give the identity.
  static Mat4 perspective(float fovYDeg, float aspect, float near, float far);
  // Orthographic projection of a view-space box to clip space, z = near -> -1,
  // z = far -> +1 (camera looking down +Z). An empty box gives the identity.
  static Mat4 ortho(float left, float right, float bottom, float top, float near, float far);
  // World-to-camera matrix for a camera at eye looking at target.
  static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);

  inline Mat4 operator*(const Mat4& o) const;
  inline Vec4 operator*(Vec4 v) const;
  Mat4 inverse() const;  // general 4x4 inverse; a singular matrix gives identity
  Mat4 transpose() const;
  inline Vec3 transformPoint(Vec3 p) const;      // w = 1, with perspective divide
  inline Vec3 transformDirection(Vec3 d) const;  // w = 0
  Vec3 translation() const { return {m[12], m[13], m[14]}; }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // From 8-bit channels.
  static constexpr Color rgb8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};
Color lerp(Color a, Color b, float t);  // t clamped

// Scalar helpers.
inline float clamp(float v, float lo, float hi);
inline int clamp(int v, int lo, int hi);
inline float clamp01(float v);
inline float lerp(float a, float b, float t);  // t clamped to 0..1
float inverseLerp(float a, float b, float v);  // clamped to 0..1; a == b gives 0
// Lerp between angles in degrees the shorter way round.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
// Shortest signed difference target - current in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// t wrapped into [0, length). A length <= 0 gives 0.
float repeat(float t, float length);
float pingPong(float t, float length);
// 1 for zero and positive values, -1 for negative ones.
inline float sign(float v);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float roundHalfEven(float v);
int roundToInt(float v);  // roundHalfEven, as int
// Critically damped spring towards target. velocity is the caller's state,
// smoothTime the approximate time to reach the target, dt the frame time.
// maxSpeed limits the rate of change (infinite by default).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = INFINITY);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = INFINITY);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = INFINITY);
bool approximately(float a, float b, float tol = 1e-5f);

// The small operations in the header, so that every caller inlines them (they run
// in the physics, the batches and the transforms many times a step).

inline float clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

inline int clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

inline float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}

inline float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}

inline float sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

inline Vec3 Vec3::normalized() const {
  const float len = length();
  if (len < 1e-5f) return zero();
  return *this / len;
}

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}

inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * clamp01(t);
}

inline Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

inline Vec3 Quat::operator*(Vec3 v) const {
  // v + 2w (u x v) + 2 u x (u x v), u the vector part.
  const Vec3 u{x, y, z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

inline float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
      r.at(row, col) = sum;
    }
  }
  return r;
}

inline Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

inline Vec3 Mat4::transformPoint(Vec3 p) const {
  const Vec4 v = *this * Vec4(p, 1.0f);
  // A point on the w = 0 plane has no finite image; leave it undivided rather
  // than return infinities.
  if (v.w == 1.0f || std::fabs(v.w) < kEpsilon) return v.xyz();
  return v.xyz() / v.w;
}

inline Vec3 Mat4::transformDirection(Vec3 d) const {
  return (*this * Vec4(d, 0.0f)).xyz();
}

}  // namespace sb
