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
      .Doc(
          "A JSON value that scripts build for Dot and other payloads; an object's members keep "
          "the order they were added in, so what a script builds is what the service receives.")
      .NoEq()
      .Constructor([] { return std::make_shared<JsonObject>(); })
      .Doc("A new empty JSON object.")
      .Static("Parse", &JsonObject::Parse)
      .Params({"text"})
      .Doc("The value that `text` holds; nil when it is not JSON.")
      .Method("AddField", [](JsonObject& o, const std::string& name,
                             JsonParam v) { o.SetField(name, std::move(v.value)); })
      .Params({"name", "value"})
      .Doc(
          "Sets member `name` to `value` (a string, number, boolean, nil for null, or a "
          "JSONObject): a new name goes last, an existing one keeps its place. On an array or a "
          "plain value it raises an error.")
      .Method("SetField", [](JsonObject& o, const std::string& name,
                             JsonParam v) { o.SetField(name, std::move(v.value)); })
      .Params({"name", "value"})
      .Doc("The same as AddField.")
      .Method("Add", [](JsonObject& o, JsonParam v) { o.Add(std::move(v.value)); })
      .Params({"value"})
      .Doc("Appends `value` to an array; an empty object becomes an array first.")
      .Method("HasField", &JsonObject::HasField)
      .Params({"name"})
      .Doc("Whether the object has member `name`.")
      .Method("RemoveField", &JsonObject::RemoveField)
      .Params({"name"})
      .Doc("Removes member `name` (nothing happens when there is none).")
      .Method("ToString", &JsonObject::ToString)
      .Doc("The compact JSON text, members in order.")
      .Method("GetField", &JsonObject::GetField)
      .Params({"name"})
      .Doc(
          "A copy of member `name`; nil when there is none (changing the copy leaves this object "
          "as it is).")
      .ReadOnly("Count", &JsonObject::Count)
      .Doc("The number of members or elements.")
      .ReadOnly("keys", &JsonObject::Keys)
      .Doc("The member names in order (empty for an array or a plain value).")
      .ReadOnly("list", &JsonObject::List)
      .Doc("Copies of the elements of an array, or of the members' values of an object, in order.")
      .ReadOnly("str",
                [](JsonObject& o) -> std::optional<std::string> {
                  if (!o.Value().is_string()) return std::nullopt;
                  return o.Value().get<std::string>();
                })
      .Doc("The text of a string value; nil for any other kind.")
      .ReadOnly("n",
                [](JsonObject& o) -> std::optional<double> {
                  if (!o.Value().is_number()) return std::nullopt;
                  return o.Value().get<double>();
                })
      .Doc("The number of a number value; nil for any other kind.")
      .ReadOnly("b",
                [](JsonObject& o) -> std::optional<bool> {
                  if (!o.Value().is_boolean()) return std::nullopt;
                  return o.Value().get<bool>();
                })
      .Doc("The boolean of a boolean value; nil for any other kind.")
      .ReadOnly("IsNull", [](JsonObject& o) { return o.Value().is_null(); })
      .Doc("Whether the value is null.")
      .ReadOnly("IsArray", [](JsonObject& o) { return o.Value().is_array(); })
      .Doc("Whether the value is an array.")
      .ReadOnly("IsObject", [](JsonObject& o) { return o.Value().is_object(); })
      .Doc("Whether the value is an object.");
}
