#include "analytics/lua_json.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "analytics/json_limits.h"
#include "analytics/json_object.h"
#include "lua/lua_error.h"
#include "lua/object_box.h"

namespace lua {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = vuz::kMaxJsonDepth;

Json NumberJson(double d) {
  // The bound is 2^53, up to which doubles hold whole numbers exactly: 3.0 is written as 3, while
  // 2.5 stays a double.
  if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.007199254740992e15)
    return Json(static_cast<int64_t>(d));
  if (!std::isfinite(d)) throw ConversionError("expected a finite number for JSON");
  return Json(d);
}

std::string KeyText(lua_State* L, int i) {
  // Number keys are read with lua_tonumber, because lua_tolstring would turn the key on the stack
  // into a string and confuse lua_next.
  if (lua_type(L, i) == LUA_TNUMBER) {
    Json n = NumberJson(lua_tonumber(L, i));
    return n.dump();
  }
  if (lua_type(L, i) != LUA_TSTRING) ThrowExpected(L, i, "string or number key in a JSON table");
  size_t len = 0;
  const char* s = lua_tolstring(L, i, &len);
  return std::string(s, len);
}

Json ToJson(lua_State* L, int i, int depth);

Json TableJson(lua_State* L, int i, int depth) {
  if (depth > kMaxDepth) throw ConversionError("JSON table nested too deep (a cycle?)");
  size_t count = 0;
  bool sequence = true;
  double maxIndex = 0;
  lua_pushnil(L);
  while (lua_next(L, i)) {
    ++count;
    if (lua_type(L, -2) != LUA_TNUMBER) {
      sequence = false;
    } else {
      double k = lua_tonumber(L, -2);
      if (!(k >= 1 && std::trunc(k) == k)) sequence = false;
      maxIndex = std::max(maxIndex, k);
    }
    lua_pop(L, 1);
  }
  if (count > 0 && sequence && maxIndex == double(count)) {
    Json arr = Json::array();
    for (size_t n = 1; n <= count; ++n) {
      lua_rawgeti(L, i, int(n));
      arr.push_back(ToJson(L, -1, depth + 1));
      lua_pop(L, 1);
    }
    return arr;
  }
  std::map<std::string, Json> members;
  lua_pushnil(L);
  while (lua_next(L, i)) {
    std::string key = KeyText(L, -2);
    members[key] = ToJson(L, -1, depth + 1);
    lua_pop(L, 1);
  }
  // The keys are unique already: appended directly, since obj[k] searches the members one
  // by one (a table of many keys would take quadratic time).
  Json obj = Json::object();
  auto& list =
      static_cast<std::vector<std::pair<const std::string, Json>>&>(obj.get_ref<Json::object_t&>());
  list.reserve(members.size());
  for (auto& [k, v] : members) list.emplace_back(k, std::move(v));
  return obj;
}

// `i` is absolute from here on, since the walk pushes keys and values.
Json ToJson(lua_State* L, int i, int depth) {
  // With five values on the stack, -1 becomes 5 + 1 - 1 = 5. Pseudo-indices, at or below
  // LUA_REGISTRYINDEX, stay as they are.
  if (i < 0 && i > LUA_REGISTRYINDEX) i = lua_gettop(L) + 1 + i;
  switch (lua_type(L, i)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return nullptr;
    case LUA_TBOOLEAN:
      return lua_toboolean(L, i) != 0;
    case LUA_TNUMBER:
      return NumberJson(lua_tonumber(L, i));
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L, i, &len);
      return std::string(s, len);
    }
    case LUA_TTABLE:
      return TableJson(L, i, depth);
    case LUA_TUSERDATA:
      if (Converter<std::shared_ptr<vuz::JsonObject>>::Is(L, i))
        if (auto obj = Converter<std::shared_ptr<vuz::JsonObject>>::Check(L, i))
          return obj->Value();
      [[fallthrough]];
    default:
      ThrowExpected(L, i, "JSON value (nil, boolean, number, string, table or JSONObject)");
  }
}

}  // namespace

// Looks at the outer type alone: a table holding a function passes here and is refused in Check.
bool Converter<vuz::JsonParam>::Is(lua_State* L, int i) {
  int t = lua_type(L, i);
  return t == LUA_TNIL || t == LUA_TNONE || t == LUA_TBOOLEAN || t == LUA_TNUMBER ||
         t == LUA_TSTRING || t == LUA_TTABLE ||
         (t == LUA_TUSERDATA && Converter<std::shared_ptr<vuz::JsonObject>>::Is(L, i));
}

vuz::JsonParam Converter<vuz::JsonParam>::Check(lua_State* L, int i) {
  return {ToJson(L, i, 0)};
}

void Converter<vuz::JsonParam>::Push(lua_State* L, const vuz::JsonParam& v) {
  Converter<std::shared_ptr<vuz::JsonObject>>::Push(L, std::make_shared<vuz::JsonObject>(v.value));
}

}  // namespace lua
