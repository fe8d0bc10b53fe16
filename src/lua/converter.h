#pragma once
// How host values cross into Lua and back. Converter<T> has
//   Push(L, value)   puts the value on the stack;
//   Check(L, index)  reads it, throwing ConversionError when the script passed something else;
//   Is(L, index)     whether Check would take it (chooses between overloads).
// Arrays cross as tables, byte arrays as Lua strings, 64-bit integers as decimal text (and
// are taken as integral numbers or decimal text).
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <lua.hpp>

#include "lua/lua_error.h"

namespace lua {

template <class T, class = void>
struct Converter;

// "expected number, got string" for the value at `index`.
[[noreturn]] void ThrowExpected(lua_State* L, int index, std::string_view expected);
std::string TypeNameAt(lua_State* L, int index);

// The value T is taken as when it appears as a parameter.
template <class T>
using ParamType = std::remove_cv_t<std::remove_reference_t<T>>;

// Values whose push makes no Lua object (so can run no finalizer): booleans, numbers.
// 64-bit integers cross as text.
template <class T>
inline constexpr bool PushesWithoutAllocating = std::is_same_v<T, bool> ||
                                                std::is_floating_point_v<T> ||
                                                (std::is_integral_v<T> && sizeof(T) < 8);

template <>
struct Converter<bool> {
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  static bool Is(lua_State* L, int i) {
    return lua_type(L, i) == LUA_TBOOLEAN || lua_isnoneornil(L, i);
  }
  static bool Check(lua_State* L, int i) {
    if (!Is(L, i)) ThrowExpected(L, i, "boolean");
    return lua_toboolean(L, i) != 0;
  }
};

// "number 1.5 is not a whole number" / "... is out of range" for an int parameter.
[[noreturn]] void ThrowNotAnInt(double d, bool whole);

// Int parameters take whole numbers within the C++ type's range; a fraction is the script's
// mistake, not something to cut off silently.
template <class T>
struct Converter<
    T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && (sizeof(T) < 8)>> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
  static T Check(lua_State* L, int i) {
    if (!Is(L, i)) ThrowExpected(L, i, "number");
    double d = lua_tonumber(L, i);
    if (d != std::trunc(d)) ThrowNotAnInt(d, false);
    if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())))
      ThrowNotAnInt(d, true);
    return static_cast<T>(d);
  }
};

// 64-bit game numbers: decimal text to Lua; integral numbers or decimal text from it.
void PushInt64(lua_State* L, int64_t v);
int64_t CheckInt64(lua_State* L, int index);
// Parses optional '-' and decimal digits that fit 64 bits.
std::optional<int64_t> ParseInt64(std::string_view text);

template <>
struct Converter<int64_t> {
  static void Push(lua_State* L, int64_t v) { PushInt64(L, v); }
  static bool Is(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TNUMBER || t == LUA_TSTRING;
  }
  static int64_t Check(lua_State* L, int i) { return CheckInt64(L, i); }
};
template <>
struct Converter<long long> : Converter<int64_t> {
  static_assert(sizeof(long long) == sizeof(int64_t));
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
  static T Check(lua_State* L, int i) {
    if (!Is(L, i)) ThrowExpected(L, i, "number");
    return static_cast<T>(lua_tonumber(L, i));
  }
};

// A parameter a script must give as finite numbers: NaN and infinities are refused with a
// Lua error naming the member, for members that would break the engine with them (physics
// shapes and bodies, scales). AllFinite has an overload per value type (math_converters.h).
template <class T>
struct Finite {
  T value;
  operator const T&() const { return value; }
};
inline bool AllFinite(double v) {
  return std::isfinite(v);
}
template <class T>
struct Converter<Finite<T>> {
  static void Push(lua_State* L, const Finite<T>& v) { Converter<T>::Push(L, v.value); }
  static bool Is(lua_State* L, int i) { return Converter<T>::Is(L, i); }
  static Finite<T> Check(lua_State* L, int i) {
    T v = Converter<T>::Check(L, i);
    if (!AllFinite(v)) throw ConversionError("expected finite numbers (no NaN or infinity)");
    return {v};
  }
};

template <>
struct Converter<std::string> {
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static bool Is(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TSTRING || t == LUA_TNUMBER;
  }
  static std::string Check(lua_State* L, int i) {
    if (!Is(L, i)) ThrowExpected(L, i, "string");
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string(s, n);
  }
};
template <>
struct Converter<std::string_view> {
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};
template <>
struct Converter<const char*> {
  static void Push(lua_State* L, const char* v) {
    if (v)
      lua_pushstring(L, v);
    else
      lua_pushnil(L);
  }
};

// Byte arrays are Lua strings.
template <>
struct Converter<std::vector<uint8_t>> {
  static void Push(lua_State* L, const std::vector<uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::vector<uint8_t> Check(lua_State* L, int i) {
    if (!Is(L, i)) ThrowExpected(L, i, "string of bytes");
    size_t n = 0;
    auto* s = reinterpret_cast<const uint8_t*>(lua_tolstring(L, i, &n));
    return std::vector<uint8_t>(s, s + n);
  }
};

template <class T>
struct Converter<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v)
      Converter<T>::Push(L, *v);
    else
      lua_pushnil(L);
  }
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Converter<T>::Is(L, i); }
  static std::optional<T> Check(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return Converter<T>::Check(L, i);
  }
};

// Element types whose arrays are pushed otherwise (engine objects: by id, object_box.h).
template <class T, class = void>
struct ArrayById {
  static constexpr bool value = false;
};

// Arrays are tables indexed from 1.
template <class T>
struct Converter<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
  static void Push(lua_State* L, const std::vector<T>& v) {
    if constexpr (ArrayById<T>::value) {
      ArrayById<T>::Push(L, v);
      return;
    }
    lua_createtable(L, static_cast<int>(v.size()), 0);
    for (size_t k = 0; k < v.size(); ++k) {
      Converter<T>::Push(L, v[k]);
      lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
  }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
  static std::vector<T> Check(lua_State* L, int i) {
    if (!Is(L, i)) ThrowExpected(L, i, "table (array)");
    if (i < 0) i = lua_gettop(L) + i + 1;
    std::vector<T> out;
    int n = static_cast<int>(lua_objlen(L, i));
    out.reserve(n);
    for (int k = 1; k <= n; ++k) {
      lua_rawgeti(L, i, k);
      try {
        out.push_back(Converter<T>::Check(L, -1));
      } catch (const ConversionError& e) {
        lua_pop(L, 1);
        throw ConversionError("element " + std::to_string(k) + ": " + e.what());
      }
      lua_pop(L, 1);
    }
    return out;
  }
};

template <class T>
void Push(lua_State* L, const T& v) {
  Converter<ParamType<T>>::Push(L, v);
}

}  // namespace lua
