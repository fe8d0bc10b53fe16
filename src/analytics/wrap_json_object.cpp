// Script face of the JSON object: JSONObject.New(), JSONObject.Parse(text), then AddField /
// SetField (nil, booleans, numbers, strings, tables or other JSON objects), Add for arrays,
// HasField, RemoveField, Count and ToString.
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
      .Method("AddField", [](JsonObject& o, const std::string& name,
                             JsonParam v) { o.SetField(name, std::move(v.value)); })
      .Method("SetField", [](JsonObject& o, const std::string& name,
                             JsonParam v) { o.SetField(name, std::move(v.value)); })
      .Method("Add", [](JsonObject& o, JsonParam v) { o.Add(std::move(v.value)); })
      .Method("HasField", &JsonObject::HasField)
      .Method("RemoveField", &JsonObject::RemoveField)
      .Method("ToString", &JsonObject::ToString)
      .ReadOnly("Count", &JsonObject::Count);
}
