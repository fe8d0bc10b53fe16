// Script face of Util. Loose values (Int, Long, Float) are a number, numeric text or nil;
// CallMethod takes its arguments after the two names and answers an array table, or nil for
// none.
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "delivery/util.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "lua/class_builder.h"
#include "lua/lua_value.h"
#include "scripting/script_args.h"

namespace {

using vuz::AnyValue;
using vuz::Util;

AnyValue ToAny(const lua::LuaValue& v) {
  if (v.IsString()) return AnyValue(v.String());
  if (v.IsNumber()) {
    double d = v.Number();
    // Whole numbers that int64 holds stay exact; anything else is a fraction.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
      return AnyValue(static_cast<int64_t>(d));
    return AnyValue(d);
  }
  if (v.IsNil()) return AnyValue();
  throw lua::ConversionError("expected a number or a string");
}

// The parameter of Int, Long and Float: any script value, named in the reference by what
// ToAny takes (ToAny checks it in the call).
struct LooseValue {
  lua::LuaValue value;
};

bool Whole(double d) {
  return d == std::trunc(d);
}

// Casting a bound that the drawn type cannot hold is undefined: such bounds are refused.
void CheckBounds(double min, double max) {
  if (!std::isfinite(min) || !std::isfinite(max))
    throw std::invalid_argument("the bounds must be finite numbers");
  if (Whole(min) && Whole(max)) {
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (min < kLow || min > kHigh || max < kLow || max > kHigh)
      throw std::invalid_argument("whole bounds must lie within the 32-bit integer range");
  } else if (std::fabs(min) > std::numeric_limits<float>::max() ||
             std::fabs(max) > std::numeric_limits<float>::max()) {
    throw std::invalid_argument("the bounds must lie within the float range");
  }
}

int CallMethod(lua_State* L) {
  std::string module = lua::Converter<std::string>::Check(L, 1);
  std::string func = lua::Converter<std::string>::Check(L, 2);
  return vuz::PushResults(L, Util::CallMethod(module, func, vuz::ScriptArgs(L, 3)));
}

}  // namespace

namespace lua {

template <>
struct Converter<LooseValue> {
  static constexpr const char* kLuaType = "number|string?";
  static bool Is(lua_State*, int) { return true; }
  static LooseValue Check(lua_State* L, int i) { return {LuaValue::FromStack(L, i)}; }
};

}  // namespace lua

VUZ_LUA_BINDING(Util) {
  using engine::SceneObject;
  using engine::Transform;
  lua::Class<Util>("Util")
      .Module("Harnwick")
      .NoEq()
      .Constructor([] { return std::make_shared<Util>(); })
      .Static("Int", [](const LooseValue& o) { return Util::Int(ToAny(o.value)); })
      .Params({"o"})
      .Static("Long", [](const LooseValue& o) { return Util::Long(ToAny(o.value)); })
      .Params({"o"})
      .Static("Float", [](const LooseValue& o) { return Util::Float(ToAny(o.value)); })
      .Params({"o"})
      // Two whole numbers draw an integer in [min, max); otherwise a float in [min, max].
      .Static("Random",
              [](double min, double max) -> double {
                CheckBounds(min, max);
                if (Whole(min) && Whole(max))
                  return Util::Random(static_cast<int>(min), static_cast<int>(max));
                return Util::Random(static_cast<float>(min), static_cast<float>(max));
              })
      .Params({"min", "max"})
      .Static("Uid", &Util::Uid)
      .Params({"uid"})
      .Static("GetTime", &Util::GetTime)
      .Static("Child", [](SceneObject* go, const std::string& s) { return Util::Child(go, s); })
      .Params({"go", "subnode"})
      .Static("Child", [](Transform* go, const std::string& s) { return Util::Child(go, s); })
      .Params({"go", "subnode"})
      .Static("Peer", [](SceneObject* go, const std::string& s) { return Util::Peer(go, s); })
      .Params({"go", "subnode"})
      .Static("Peer", [](Transform* go, const std::string& s) { return Util::Peer(go, s); })
      .Params({"go", "subnode"})
      .Static("md5", [](const std::string& s) { return Util::md5(s); })
      .Params({"source"})
      .Static("md5file", &Util::md5file)
      .Params({"file"})
      .Static("ClearChild", &Util::ClearChild)
      .Params({"go"})
      .Static("ClearMemory", &Util::ClearMemory)
      .Static("GetRelativePath", &Util::GetRelativePath)
      .Static("GetFileText", &Util::GetFileText)
      .Params({"path"})
      .Static("AppContentPath", &Util::AppContentPath)
      .Static("Log", [](const std::string& s) { Util::Log(s); })
      .Params({"str"})
      .Static("LogWarning", [](const std::string& s) { Util::LogWarning(s); })
      .Params({"str"})
      .Static("LogError", [](const std::string& s) { Util::LogError(s); })
      .Params({"str"})
      .Static("CheckRuntimeFile", &Util::CheckRuntimeFile)
      .RawStatic("CallMethod", CallMethod, {"string", "string", "..."}, "any[]?")
      .Params({"module", "func"})
      .Static("CheckEnvironment", &Util::CheckEnvironment)
      .StaticReadOnly("DataPath", &Util::DataPath)
      .StaticReadOnly("NetAvailable", &Util::NetAvailable)
      .StaticReadOnly("IsWifi", &Util::IsWifi);
}
