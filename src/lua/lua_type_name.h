#pragma once
// The name a script sees for a host type, for the generated API reference and editor stubs
// ("integer", "string", "Vector3", "Transform", "GameObject[]", "string?"). Registered classes
// are named after their registration, so the names are read when the reference is made, after
// every library has loaded. A converter of another type can name itself with
// `static constexpr const char* kLuaType`.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/weak_ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "lua/converter.h"
#include "lua/lua_function.h"
#include "lua/lua_value.h"
#include "lua/object_box.h"

namespace lua {

template <class T, class = void>
struct LuaTypeName {
  static std::string Get() {
    if constexpr (requires { Converter<T>::kLuaType; })
      return Converter<T>::kLuaType;
    else if constexpr (std::is_class_v<T>)
      return ClassOf<T>() ? ClassOf<T>()->FullName() : "any";
    else
      return "any";
  }
};

template <class T>
std::string TypeNameOf() {
  return LuaTypeName<ParamType<T>>::Get();
}

template <>
struct LuaTypeName<void> {
  static std::string Get() { return "nil"; }
};
template <>
struct LuaTypeName<bool> {
  static std::string Get() { return "boolean"; }
};
// 64-bit game numbers cross as decimal text.
template <class T>
struct LuaTypeName<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Get() { return sizeof(T) == 8 && std::is_signed_v<T> ? "string" : "integer"; }
};
template <class T>
struct LuaTypeName<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Get() { return "number"; }
};
template <class T>
struct LuaTypeName<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Get() { return "integer"; }
};
template <>
struct LuaTypeName<std::string> {
  static std::string Get() { return "string"; }
};
template <>
struct LuaTypeName<std::string_view> : LuaTypeName<std::string> {};
template <>
struct LuaTypeName<const char*> : LuaTypeName<std::string> {};
template <>
struct LuaTypeName<std::vector<uint8_t>> : LuaTypeName<std::string> {};
template <class T>
struct LuaTypeName<std::optional<T>> {
  static std::string Get() { return TypeNameOf<T>() + "?"; }
};
template <class T>
struct LuaTypeName<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
  static std::string Get() { return TypeNameOf<T>() + "[]"; }
};
template <class T>
struct LuaTypeName<T*, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>> {
  static std::string Get() { return TypeNameOf<T>(); }
};
template <class T>
struct LuaTypeName<Finite<T>> {
  static std::string Get() { return TypeNameOf<T>(); }
};
template <class T>
struct LuaTypeName<engine::WeakRef<T>> {
  static std::string Get() { return TypeNameOf<T>(); }
};
// A record of a class that is not registered crosses only as nil (it is not exposed).
template <class T>
struct LuaTypeName<std::shared_ptr<T>> {
  static std::string Get() {
    if constexpr (!std::is_base_of_v<engine::Object, T>)
      if (!ClassOf<T>()) return "nil";
    return TypeNameOf<T>();
  }
};
template <>
struct LuaTypeName<LuaFunction> {
  static std::string Get() { return "function"; }
};
// A host callback a script passes: its parameters as the host calls it.
template <class R, class... A>
struct LuaTypeName<std::function<R(A...)>> {
  static std::string Get() {
    std::string params;
    int i = 0;
    auto add = [&](std::string type) {
      ++i;
      params += (i > 1 ? ", a" : "a") + std::to_string(i) + ": " + type;
    };
    (add(TypeNameOf<A>()), ...);
    (void)add;
    std::string r = TypeNameOf<R>();
    return "fun(" + params + ")" + (r == "nil" ? "" : ": " + r);
  }
};
template <>
struct LuaTypeName<LuaValue> {
  static std::string Get() { return "any"; }
};
template <>
struct LuaTypeName<LuaRef> : LuaTypeName<LuaValue> {};
template <>
struct LuaTypeName<engine::Vec3> {
  static std::string Get() { return "Vector3"; }
};
template <>
struct LuaTypeName<engine::Vec2> {
  static std::string Get() { return "Vector2"; }
};
template <>
struct LuaTypeName<engine::Quat> {
  static std::string Get() { return "Quaternion"; }
};
template <>
struct LuaTypeName<engine::Color> {
  static std::string Get() { return "Color"; }
};
template <>
struct LuaTypeName<engine::Rect> {
  static std::string Get() { return "Rect"; }
};

// What a parameter takes: a 64-bit game number is given as a whole number or decimal text.
template <class T>
constexpr bool kGameNumber =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) == 8 && std::is_signed_v<T>;
template <class T>
struct OptionalOf {
  static constexpr bool kGameNumber = false;
};
template <class T>
struct OptionalOf<std::optional<T>> {
  static constexpr bool kGameNumber = lua::kGameNumber<T>;
};
template <class T>
std::string ParamTypeNameOf() {
  using P = ParamType<T>;
  if constexpr (kGameNumber<P>)
    return "integer|string";
  else if constexpr (OptionalOf<P>::kGameNumber)
    return "integer|string?";
  else
    return TypeNameOf<T>();
}

}  // namespace lua
