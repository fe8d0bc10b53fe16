/*
 * Plain value types for vectors, colours and rectangles. Vector arithmetic works per component and
 * returns a new value, leaving its operands alone. The == operators compare exactly, while Near
 * allows a tolerance for results that carry rounding.
 */
#pragma once
// Small vector types of the engine (2D and 3D, single precision as the scene uses).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Index 0 is x; every other index gives y.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vec2 can be passed where a Vec3 is expected; xy() drops the z again.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    float m = Magnitude();
    // A length of 1e-6 or less gives the zero vector, which avoids dividing by zero, so the result
    // is not always of length 1. (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    return m > 1e-6f ? *this / m : Vec3{};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    // Order matters: Right cross Up gives Forward, and swapping the two flips the sign.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // a..b with t clamped to 0..1.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // From 2 to 10, t = 0.25 gives 4; t = 3 counts as 1 and gives 10.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

// True when every component differs by less than eps.
inline bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  // The comparison is strict, so an eps of 0 is never met, even by equal vectors.
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// A colour channel as a byte: values are kept unclamped and clamped only when drawn.
inline uint8_t ChannelByte(float v) {
  // Clamping comes first because the cast to a byte wraps: 2.0 would become 510 and then 254. 0.5
  // gives 127.5, which rounds to 128.
  return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
