// Script face of the analytics client. Dot takes a JSONObject or a Lua table (see
// JsonParam); GetRank takes the count alone or the count and a function.
#include <cmath>
#include <limits>

#include "analytics/lua_json.h"
#include "analytics/my_game_analytics_mgr.h"
#include "lua/class_builder.h"
#include "lua/object_box.h"

namespace {

using vuz::MyGameAnalyticsMgr;
using Ptr = std::shared_ptr<MyGameAnalyticsMgr>;

int RaiseGetRankArguments(lua_State* L) {
  luaL_where(L, 1);
  lua_pushstring(L, "invalid arguments to method: MyGameAnalyticsMgr.GetRank");
  lua_concat(L, 2);
  return lua_error(L);
}

// The count is a script number truncated to an int; one that is not finite or out of the
// int range is refused like a wrong argument count.
int GetRank(lua_State* L) {
  int args = lua_gettop(L) - 1;
  if (args < 1 || args > 2 || lua_type(L, 2) != LUA_TNUMBER) return RaiseGetRankArguments(L);
  if (args == 2 && !lua_isnil(L, 3) && !lua_isfunction(L, 3)) return RaiseGetRankArguments(L);
  double count = std::trunc(lua_tonumber(L, 2));
  if (!std::isfinite(count) || count < std::numeric_limits<int>::min() ||
      count > std::numeric_limits<int>::max())
    return RaiseGetRankArguments(L);
  Ptr self = lua::Converter<Ptr>::Check(L, 1);
  if (!self) throw lua::ConversionError("self is not a MyGameAnalyticsMgr (call it with ':')");
  self->GetRank(int(count), args == 2 ? lua::LuaFunction::FromStack(L, 3) : lua::LuaFunction{});
  return 0;
}

}  // namespace

VUZ_LUA_BINDING(MyGameAnalyticsMgr) {
  lua::Class<MyGameAnalyticsMgr>("MyGameAnalyticsMgr")
      .NoEq()
      .Constructor([] { return MyGameAnalyticsMgr::Create(); })
      .Static("GetInstance", &MyGameAnalyticsMgr::GetInstance)
      .Method("Dot",
              [](MyGameAnalyticsMgr& m, int type, std::optional<vuz::JsonParam> param) {
                if (!param) return m.Dot(type, std::nullopt);
                m.Dot(type, param->value);
              })
      .Params({"type", "param"})
      .RawMethod("GetRank", &GetRank, {"integer", "function?"}, "nil")
      .Params({"count", "onRank"})
      .Method("SetRank", [](MyGameAnalyticsMgr& m, const std::string& cenum,
                            const std::string& level) { m.SetRank(cenum, level); })
      .Params({"cenum", "level"})
      .Static("UrlEncode", &MyGameAnalyticsMgr::UrlEncode)
      .Params({"str"})
      .Static("EncodeBase64", &MyGameAnalyticsMgr::EncodeBase64)
      .Params({"code_type", "code"})
      .Static("DecodeBase64", &MyGameAnalyticsMgr::DecodeBase64)
      .Params({"code_type", "code"})
      .Static("Encrypt", &MyGameAnalyticsMgr::Encrypt)
      .Params({"encryptStr", "key"})
      .Static("Decrypt", &MyGameAnalyticsMgr::Decrypt)
      .Params({"decryptStr", "key"})
      .StaticProperty(
          "iv", [] { return MyGameAnalyticsMgr::iv; },
          [](const std::string& v) { MyGameAnalyticsMgr::iv = v; })
      .StaticProperty(
          "AesKey", [] { return MyGameAnalyticsMgr::AesKey; },
          [](const std::string& v) { MyGameAnalyticsMgr::AesKey = v; })
      .Field("dotUrl", &MyGameAnalyticsMgr::dotUrl)
      .Field("getRankUrl", &MyGameAnalyticsMgr::getRankUrl)
      .Field("setRankUrl", &MyGameAnalyticsMgr::setRankUrl);
}
