// Script face of the JSON object: JSONObject.New(), JSONObject.Parse(text), then AddField /
// SetField (nil, booleans, numbers, strings, tables or other JSON objects), Add for arrays,
// HasField, RemoveField, Count and ToString; reading back with GetField, keys and list, and a
// value's str, n and b (nil when the value is of another kind).
#include <optional>
#include <string>

#include "analytics/json_object.h"
#include "analytics/lua_json.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(JsonObject) {
  using vuz::JsonObject;
  using vuz::JsonParam;
  lua::Class<JsonObject>("JSONObject")
      .NoEq()
      .Constructor([] { return std::make_shared<JsonObject>(); })
      .Static("Parse", &JsonObject::Parse)
      .Params({"text"})
      .Method("AddField", [](JsonObject& o, const std::string& name,
                             JsonParam v) { o.SetField(name, std::move(v.value)); })
      .Params({"name", "value"})
      .Method("SetField", [](JsonObject& o, const std::string& name,
                             JsonParam v) { o.SetField(name, std::move(v.value)); })
      .Params({"name", "value"})
      .Method("Add", [](JsonObject& o, JsonParam v) { o.Add(std::move(v.value)); })
      .Params({"value"})
      .Method("HasField", &JsonObject::HasField)
      .Params({"name"})
      .Method("RemoveField", &JsonObject::RemoveField)
      .Params({"name"})
      .Method("ToString", &JsonObject::ToString)
      .Method("GetField", &JsonObject::GetField)
      .Params({"name"})
      .ReadOnly("Count", &JsonObject::Count)
      .ReadOnly("keys", &JsonObject::Keys)
      .ReadOnly("list", &JsonObject::List)
      .ReadOnly("str",
                [](JsonObject& o) -> std::optional<std::string> {
                  if (!o.Value().is_string()) return std::nullopt;
                  return o.Value().get<std::string>();
                })
      .ReadOnly("n",
                [](JsonObject& o) -> std::optional<double> {
                  if (!o.Value().is_number()) return std::nullopt;
                  return o.Value().get<double>();
                })
      .ReadOnly("b",
                [](JsonObject& o) -> std::optional<bool> {
                  if (!o.Value().is_boolean()) return std::nullopt;
                  return o.Value().get<bool>();
                })
      .ReadOnly("IsNull", [](JsonObject& o) { return o.Value().is_null(); })
      .ReadOnly("IsArray", [](JsonObject& o) { return o.Value().is_array(); })
      .ReadOnly("IsObject", [](JsonObject& o) { return o.Value().is_object(); });
}
