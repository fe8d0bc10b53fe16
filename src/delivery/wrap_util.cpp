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

// Turns a script value into the loose value that Util's conversions take. Text is passed on
// unparsed, so its rules stay in one place: Util::Int reads "12" as 12 and refuses "12x".
AnyValue ToAny(const lua::LuaValue& v) {
  if (v.IsString()) return AnyValue(v.String());
  if (v.IsNumber()) {
    double d = v.Number();
    // Whole numbers that int64 holds stay exact; anything else is a fraction.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
      return AnyValue(static_cast<int64_t>(d));
    // Fractions, NaN, infinities and whole numbers of 9.2e18 or more in size arrive here. The
    // limit lies just under 2^63, about 9.223e18, so the cast above is always defined. Util::Long
    // can still accept a double between the two, as it makes its own range test.
    return AnyValue(d);
  }
  // nil becomes the empty value, which the conversions turn into 0. Booleans, tables and other
  // types fall through to the error.
  if (v.IsNil()) return AnyValue();
  throw lua::ConversionError("expected a number or a string");
}

// The parameter of Int, Long and Float: any script value, named in the reference by what
// ToAny takes (ToAny checks it in the call).
struct LooseValue {
  // Kept as a raw script value, because the choice between text, number and nil is left to ToAny.
  lua::LuaValue value;
};

// An infinity equals its own truncation and so counts as whole, while NaN does not. Callers must
// therefore rule out non-finite numbers first.
bool Whole(double d) {
  return d == std::trunc(d);
}

// Casting a bound that the drawn type cannot hold is undefined: such bounds are refused.
void CheckBounds(double min, double max) {
  // This test comes first because the later ones cannot be relied on for NaN: every comparison
  // with it is false, so it would pass the float limits unnoticed.
  if (!std::isfinite(min) || !std::isfinite(max))
    throw std::invalid_argument("the bounds must be finite numbers");
  // The same test as in the Random binding, which picks the integer draw for two whole bounds. The
  // two must stay alike, or a bound would be checked against one type and cast to another.
  if (Whole(min) && Whole(max)) {
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (min < kLow || min > kHigh || max < kLow || max > kHigh)
      throw std::invalid_argument("whole bounds must lie within the 32-bit integer range");
  } else if (std::fabs(min) > std::numeric_limits<float>::max() ||
             std::fabs(max) > std::numeric_limits<float>::max()) {
    // One fractional bound is enough to get here: 3000000000 with 0.5 passes, since both fit a
    // float, while 3000000000 with 1 is refused above as too large for int.
    throw std::invalid_argument("the bounds must lie within the float range");
  }
}

// Bound as a raw function because the number of arguments varies. The two names are at stack
// positions 1 and 2, and whatever follows belongs to the called function.
int CallMethod(lua_State* L) {
  std::string module = lua::Converter<std::string>::Check(L, 1);
  std::string func = lua::Converter<std::string>::Check(L, 2);
  // The value returned to Lua is the number of results left on the stack, which PushResults
  // supplies.
  return vuz::PushResults(L, Util::CallMethod(module, func, vuz::ScriptArgs(L, 3)));
}

}  // namespace

namespace lua {

// This specialization has to stand before the binding below, which is where the bindings taking a
// LooseValue first need it.
template <>
struct Converter<LooseValue> {
  static constexpr const char* kLuaType = "number|string?";
  // Accepts any type, so a wrong one is not turned away at this point but reaches ToAny, which
  // raises the error with its own message.
  static bool Is(lua_State*, int) { return true; }
  static LooseValue Check(lua_State* L, int i) { return {LuaValue::FromStack(L, i)}; }
};

}  // namespace lua

// Child and Peer are each registered twice, for a scene object and for a transform. The lambdas'
// parameter types select the matching Util overload, and both forms share one script name.
VUZ_LUA_BINDING(Util) {
  using engine::SceneObject;
  using engine::Transform;
  lua::Class<Util>("Util")
      .Doc(
          "Small host utilities: paths, file text and MD5, loose number conversions, random "
          "numbers, time, scene-tree lookups, clean-up, network state and logging.")
      .Module("Harnwick")
      .NoEq()
      .Constructor([] { return std::make_shared<Util>(); })
      .Doc("A new instance (the members are on the class).")
      .Static("Int", [](const LooseValue& o) { return Util::Int(ToAny(o.value)); })
      .Params({"o"})
      .Doc(
          "A number or integral text as an integer (numbers round half to even); nil gives 0. "
          "Anything else, or a value out of range, raises an error.")
      .Static("Long", [](const LooseValue& o) { return Util::Long(ToAny(o.value)); })
      .Params({"o"})
      .Doc("The same as a 64-bit number, given as decimal text.")
      .Static("Float", [](const LooseValue& o) { return Util::Float(ToAny(o.value)); })
      .Params({"o"})
      .Doc(
          "A number or decimal text as the nearest multiple of 0.01 (halves to even); nil gives "
          "0.")
      // Two whole numbers draw an integer in [min, max); otherwise a float in [min, max].
      .Static("Random",
              [](double min, double max) -> double {
                // Must run before the casts below, which would be undefined for a bound outside
                // the target type.
                CheckBounds(min, max);
                // Both bounds arrive as doubles, so 1 and 1.0 look the same and the values alone
                // decide. Random(1, 4) draws 1, 2 or 3; Random(1, 2.5) draws a float; Random(0, 1)
                // counts as whole and gives 0.
                if (Whole(min) && Whole(max))
                  return Util::Random(static_cast<int>(min), static_cast<int>(max));
                return Util::Random(static_cast<float>(min), static_cast<float>(max));
              })
      .Params({"min", "max"})
      .Doc(
          "With two whole numbers, a whole number from min to max-1 (min when the range is "
          "empty); otherwise a number from min to max. Bounds that are not finite raise an error.")
      .Static("Uid", &Util::Uid)
      .Params({"uid"})
      .Doc("The part of `uid` after its last \"_\", or the whole text.")
      .Static("GetTime", &Util::GetTime)
      .Doc(
          "Milliseconds since 1970-01-01 00:00 UTC, as decimal text (a 64-bit number): use "
          "tonumber() to compute with it.")
      .Static("Child", [](SceneObject* go, const std::string& s) { return Util::Child(go, s); })
      .Params({"go", "subnode"})
      .Doc("The object at path `subnode` below `go`; nil when none or when go is nil.")
      .Static("Child", [](Transform* go, const std::string& s) { return Util::Child(go, s); })
      .Params({"go", "subnode"})
      .Doc("The same from a transform.")
      .Static("Peer", [](SceneObject* go, const std::string& s) { return Util::Peer(go, s); })
      .Params({"go", "subnode"})
      .Doc("The sibling object at path `subnode` (found from go's parent); nil when none.")
      .Static("Peer", [](Transform* go, const std::string& s) { return Util::Peer(go, s); })
      .Params({"go", "subnode"})
      .Doc("The same from a transform.")
      .Static("md5", [](const std::string& s) { return Util::md5(s); })
      .Params({"source"})
      .Doc("The MD5 of the text as 32 lower-case hexadecimal digits.")
      .Static("md5file", &Util::md5file)
      .Params({"file"})
      .Doc(
          "The MD5 of the file at `file`; raises \"md5file() fail, error: ...\" when it cannot be "
          "read.")
      .Static("ClearChild", &Util::ClearChild)
      .Params({"go"})
      .Doc("Destroys every child of `go` at the end of the frame.")
      .Static("ClearMemory", &Util::ClearMemory)
      .Doc("Releases unused assets and runs a full script garbage collection.")
      .Static("GetRelativePath", &Util::GetRelativePath)
      .Doc("The prefix put before a bundle's relative path (a file: URL of the data folder).")
      .Static("GetFileText", &Util::GetFileText)
      .Params({"path"})
      .Doc("The whole file at `path` as UTF-8 text; raises an error when it cannot be read.")
      .Static("AppContentPath", &Util::AppContentPath)
      .Doc("The folder of the shipped content, ending in \"/\".")
      .Static("Log", [](const std::string& s) { Util::Log(s); })
      .Params({"str"})
      .Doc("Writes an information line.")
      .Static("LogWarning", [](const std::string& s) { Util::LogWarning(s); })
      .Params({"str"})
      .Doc("Writes a warning line.")
      .Static("LogError", [](const std::string& s) { Util::LogError(s); })
      .Params({"str"})
      .Doc("Writes an error line.")
      .Static("CheckRuntimeFile", &Util::CheckRuntimeFile)
      .Doc("Always 0: the development editor's checks do not apply to this host.")
      .RawStatic("CallMethod", CallMethod, {"string", "string", "..."}, "any[]?")
      .Params({"module", "func"})
      .Doc(
          "Calls the script function `module`.`func` with the further arguments and returns its "
          "results as an array; nil while no LuaManager runs.")
      .Static("CheckEnvironment", &Util::CheckEnvironment)
      .Doc("Always true.")
      .StaticReadOnly("DataPath", &Util::DataPath)
      .Doc("The data folder, ending in \"/\".")
      .StaticReadOnly("NetAvailable", &Util::NetAvailable)
      .Doc("Whether any network is reachable.")
      .StaticReadOnly("IsWifi", &Util::IsWifi)
      .Doc("Whether the network is a local one (not the carrier's).");
}
