/*
 * Supplies the small value types for geometry and colour: 2D and 3D vectors, colours, an affine
 * transform and scalar helpers. They hold plain floats and share no state. Interpolation clamps t
 * to [0, 1], so it does not extrapolate, and functions that take or return angles use degrees,
 * turning to radians for the trigonometric calls.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace qm {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float m = Magnitude();
    // Very short vectors give zero rather than a division by a vanishing length, so callers cannot
    // count on a length of 1.
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  static Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
    Vec2 d = target - cur;
    float m = d.Magnitude();
    // Lands exactly on the target instead of stepping past it. From (0, 0) to (3, 4) with maxDelta
    // 2, the length is 5 and the step is (1.2, 1.6). A negative maxDelta moves away, and the m ==
    // 0 test then prevents a division by zero.
    if (m <= maxDelta || m == 0) return target;
    return cur + d / m * maxDelta;
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vec2 a, Vec2 b) {
    float den = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (den < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos returns NaN, hence the clamp. For (1,
    // 0) and (0, 2) it is 0 / 2, giving 90 degrees.
    float c = std::clamp(Dot(a, b) / den, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
  }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  // Implicit both ways: a Vec3 passed as a Vec2 silently loses z, and on the way back z becomes 0.
  constexpr operator Vec2() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float m = d.Magnitude();
    if (m <= maxDelta || m == 0) return target;
    return cur + d / m * maxDelta;
  }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A 2D affine transform with a depth offset: | a c tx |
//                                            | b d ty |
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
  // Scales first, then rotates, then translates; s.z is not used. With t = (5, 0), 90 degrees and
  // s = (2, 1), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
  static Affine2D TRS(Vec3 t, float degrees, Vec3 s) {
    float r = degrees * 0.017453292f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
  }
  // The right operand acts first, so a world matrix is parent * local. Depths simply add.
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
  }
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  Affine2D Inverse() const {
    float det = Determinant();
    // A transform flattened by a zero scale has no inverse; the identity comes back instead, so
    // the result is finite but does not undo the transform.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
  }
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Wraps an angle in degrees to (-180, 180].
inline float DeltaAngle(float current, float target) {
  // fmod keeps the sign of the dividend, so d lies in (-360, 360) and one correction is enough:
  // from 350 to 10 it is -340, then 20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
}  // namespace Mathf

}  // namespace qm
