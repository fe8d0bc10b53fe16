#pragma once
// Vectors, rotations, colours and rectangles cross as Lua tables ({x, y, z}, {r, g, b, a},
// {x, y, width, height}); vectors, rotations and colours get the metatables of the support
// scripts (Vector3, Vector2, Quaternion, Color) once the runtime has started.
#include <cmath>

#include <lua.hpp>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "lua/converter.h"

namespace engine {
// For lua::Finite parameters (found by argument-dependent lookup).
inline bool AllFinite(const Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool AllFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace engine

namespace lua {

// Pushes a table with the named number fields and the metatable registered under
// "vuz.<type>" (none before the support scripts ran).
void PushNumberTable(lua_State* L, const char* type, const char* const* names, const float* values,
                     int count);
// Reads the named fields of the table at `index`; a missing field keeps its default.
void CheckNumberTable(lua_State* L, int index, const char* type, const char* const* names,
                      float* values, int count, int required);

template <>
struct Converter<engine::Vec3> {
  static constexpr const char* kNames[] = {"x", "y", "z"};
  static void Push(lua_State* L, const engine::Vec3& v) {
    float f[] = {v.x, v.y, v.z};
    PushNumberTable(L, "Vector3", kNames, f, 3);
  }
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static engine::Vec3 Check(lua_State* L, int i) {
    float f[] = {0, 0, 0};
    CheckNumberTable(L, i, "Vector3", kNames, f, 3, 2);
    return {f[0], f[1], f[2]};
  }
};

template <>
struct Converter<engine::Vec2> {
  static constexpr const char* kNames[] = {"x", "y"};
  static void Push(lua_State* L, const engine::Vec2& v) {
    float f[] = {v.x, v.y};
    PushNumberTable(L, "Vector2", kNames, f, 2);
  }
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static engine::Vec2 Check(lua_State* L, int i) {
    float f[] = {0, 0};
    CheckNumberTable(L, i, "Vector2", kNames, f, 2, 2);
    return {f[0], f[1]};
  }
};

template <>
struct Converter<engine::Quat> {
  static constexpr const char* kNames[] = {"x", "y", "z", "w"};
  static void Push(lua_State* L, const engine::Quat& q) {
    float f[] = {q.x, q.y, q.z, q.w};
    PushNumberTable(L, "Quaternion", kNames, f, 4);
  }
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static engine::Quat Check(lua_State* L, int i) {
    float f[] = {0, 0, 0, 1};
    CheckNumberTable(L, i, "Quaternion", kNames, f, 4, 4);
    return {f[0], f[1], f[2], f[3]};
  }
};

template <>
struct Converter<engine::Color> {
  static constexpr const char* kNames[] = {"r", "g", "b", "a"};
  static void Push(lua_State* L, const engine::Color& c) {
    float f[] = {c.r, c.g, c.b, c.a};
    PushNumberTable(L, "Color", kNames, f, 4);
  }
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static engine::Color Check(lua_State* L, int i) {
    float f[] = {0, 0, 0, 1};
    CheckNumberTable(L, i, "Color", kNames, f, 4, 3);
    return {f[0], f[1], f[2], f[3]};
  }
};

template <>
struct Converter<engine::Rect> {
  static constexpr const char* kNames[] = {"x", "y", "width", "height"};
  static void Push(lua_State* L, const engine::Rect& r) {
    float f[] = {r.x, r.y, r.width, r.height};
    PushNumberTable(L, "Rect", kNames, f, 4);
  }
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static engine::Rect Check(lua_State* L, int i) {
    float f[] = {0, 0, 0, 0};
    CheckNumberTable(L, i, "Rect", kNames, f, 4, 4);
    return {f[0], f[1], f[2], f[3]};
  }
};

}  // namespace lua
