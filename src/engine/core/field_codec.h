#pragma once
// How a component field is read from a scene file and copied into a template copy.
// References name an object of the same file by path ("Canvas/Loading") and, for a
// component, its class: {"ref": "Canvas/Loading", "component": "LoadingComponent"}.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"

namespace engine {

// A field value of the wrong form; the loader reports it with the file and the field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // The object at `path` in the file being loaded, or nullptr.
  virtual SceneObject* ResolvePath(const std::string& path) = 0;
};

// Original object id (as a 64-bit key) to its counterpart in a copy.
using RefRemap = std::unordered_map<uint64_t, Object*>;
// The slot fills the high half and the generation the low half, so slot 1 with generation 2 gives
// 4294967298. A reused slot with a new generation gets a different key.
inline uint64_t RemapKey(ObjectId id) {
  return (uint64_t(id.slot) << 32) | id.generation;
}

// Besides Read and Copy, each codec names its form for the content format reference
// (Describe, given the script name of a class by its type) and writes a value as a file would
// give it (Write, for the defaults there).
using ClassNameOf = std::string (*)(std::type_index);

// Left undefined on purpose of the type check: a field whose type has no specialization fails to
// compile.
template <class T, class = void>
struct FieldCodec;

// Numbers as a file would write them: floats to six significant digits, not 0.0500000007.
inline nlohmann::json WriteFloat(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return nlohmann::json(std::strtod(buf, nullptr));
}

// A JSON number as T, refusing values T cannot hold (converting them would be undefined).
template <class T>
T ReadNumber(const nlohmann::json& j) {
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_integer()) {
      // Unsigned and signed values are compared separately, so a huge unsigned number is never
      // read as a negative one. For uint8_t, 300 fails the first test and -1 the second; both fall
      // through to the range error.
      if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
      } else {
        auto i = j.get<int64_t>();
        if (std::in_range<T>(i)) return static_cast<T>(i);
      }
    } else if (j.is_number_float()) {
      // For int32_t the accepted range is -2147483648 up to but not including 2147483648, so
      // 2147483647.0 passes, while 2147483648.0 and 3.5 end in the error below.
      double d = j.get<double>();
      // Whole numbers written as 3.0 are fine; the bounds are exact powers of two.
      if (d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
        return static_cast<T>(d);
    } else {
      throw FieldError("expected an integer");
    }
    throw FieldError("expected an integer from " + std::to_string(std::numeric_limits<T>::min()) +
                     " to " + std::to_string(std::numeric_limits<T>::max()));
  } else {
    if (!j.is_number()) throw FieldError("expected a number");
    double d = j.get<double>();
    // Tested before the cast, because narrowing a double beyond the range of float is undefined.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      throw FieldError("number out of range");
    return static_cast<T>(d);
  }
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
  static void Read(T& v, const nlohmann::json& j, RefResolver&) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) throw FieldError("expected true or false");
      v = j.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
      v = ReadNumber<T>(j);
    } else {
      if (!j.is_string()) throw FieldError("expected a text");
      v = j.get<std::string>();
    }
  }
  static void Copy(const T& from, T& to, const RefRemap&) { to = from; }
  static std::string Describe(ClassNameOf) {
    if constexpr (std::is_same_v<T, bool>)
      return "boolean";
    else if constexpr (std::is_integral_v<T>)
      return "integer";
    else if constexpr (std::is_arithmetic_v<T>)
      return "number";
    else
      return "text";
  }
  static nlohmann::json Write(const T& v) {
    if constexpr (std::is_floating_point_v<T>)
      return WriteFloat(v);
    else
      return nlohmann::json(v);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& v, const nlohmann::json& j, RefResolver&) {
    v = static_cast<T>(ReadNumber<std::underlying_type_t<T>>(j));
  }
  static void Copy(const T& from, T& to, const RefRemap&) { to = from; }
  static std::string Describe(ClassNameOf) { return "integer (enumeration)"; }
  static nlohmann::json Write(const T& v) {
    return nlohmann::json(static_cast<std::underlying_type_t<T>>(v));
  }
};

inline std::vector<float> ReadFloats(const nlohmann::json& j, size_t min, size_t max) {
  if (!j.is_array() || j.size() < min || j.size() > max)
    throw FieldError("expected an array of " + std::to_string(min) + " to " + std::to_string(max) +
                     " numbers");
  std::vector<float> out;
  for (auto& e : j) {
    if (!e.is_number()) throw FieldError("expected numbers in the array");
    out.push_back(ReadNumber<float>(e));
  }
  return out;
}

template <>
struct FieldCodec<Vec2> {
  static void Read(Vec2& v, const nlohmann::json& j, RefResolver&) {
    auto f = ReadFloats(j, 2, 2);
    v = {f[0], f[1]};
  }
  static void Copy(const Vec2& from, Vec2& to, const RefRemap&) { to = from; }
  static std::string Describe(ClassNameOf) { return "[x, y]"; }
  static nlohmann::json Write(const Vec2& v) { return {WriteFloat(v.x), WriteFloat(v.y)}; }
};

template <>
struct FieldCodec<Vec3> {
  static void Read(Vec3& v, const nlohmann::json& j, RefResolver&) {
    auto f = ReadFloats(j, 2, 3);
    v = {f[0], f[1], f.size() > 2 ? f[2] : 0.f};
  }
  static void Copy(const Vec3& from, Vec3& to, const RefRemap&) { to = from; }
  static std::string Describe(ClassNameOf) { return "[x, y] or [x, y, z] (z 0)"; }
  static nlohmann::json Write(const Vec3& v) {
    return {WriteFloat(v.x), WriteFloat(v.y), WriteFloat(v.z)};
  }
};

template <>
struct FieldCodec<Color> {
  static void Read(Color& v, const nlohmann::json& j, RefResolver&) {
    auto f = ReadFloats(j, 3, 4);
    v = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.f};
  }
  static void Copy(const Color& from, Color& to, const RefRemap&) { to = from; }
  static std::string Describe(ClassNameOf) { return "[r, g, b] or [r, g, b, a] (0 to 1; a 1)"; }
  static nlohmann::json Write(const Color& v) {
    return {WriteFloat(v.r), WriteFloat(v.g), WriteFloat(v.b), WriteFloat(v.a)};
  }
};

template <class T>
struct FieldCodec<WeakRef<T>> {
  static void Read(WeakRef<T>& v, const nlohmann::json& j, RefResolver& r) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
      throw FieldError("expected null or a reference {\"ref\": \"path\"}");
    std::string path = j["ref"].get<std::string>();
    SceneObject* go = r.ResolvePath(path);
    if (!go) throw FieldError("no object at \"" + path + "\" in this file");
    if constexpr (std::is_same_v<T, SceneObject>) {
      v = go;
    } else {
      T* target = nullptr;
      if (j.contains("component")) {
        if (!j["component"].is_string()) throw FieldError("\"component\" must be a class name");
        target = dynamic_cast<T*>(go->GetComponent(j["component"].get<std::string>()));
      } else {
        target = go->GetComponent<T>();
      }
      if (!target) throw FieldError("\"" + path + "\" has no component of the field's class");
      v = target;
    }
  }
  static void Copy(const WeakRef<T>& from, WeakRef<T>& to, const RefRemap& m) {
    auto it = m.find(RemapKey(from.Id()));
    to = it == m.end() ? from : WeakRef<T>(dynamic_cast<T*>(it->second));
  }
  static std::string Describe(ClassNameOf name) {
    if constexpr (std::is_same_v<T, SceneObject>)
      return "reference to an object, or null";
    else
      return "reference to a component of class " + name(typeid(T)) + ", or null";
  }
  static nlohmann::json Write(const WeakRef<T>&) { return nullptr; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& v, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_array()) throw FieldError("expected an array");
    v.clear();
    for (auto& e : j) {
      T item{};
      FieldCodec<T>::Read(item, e, r);
      v.push_back(std::move(item));
    }
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const RefRemap& m) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], m);
  }
  static std::string Describe(ClassNameOf name) {
    return "array of " + FieldCodec<T>::Describe(name);
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& e : v) out.push_back(FieldCodec<T>::Write(e));
    return out;
  }
};

}  // namespace engine
