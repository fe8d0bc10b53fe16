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

// Exposes the analytics client to Lua as one class whose script calls are forwarded to a client
// object or to its static functions. Apart from GetRank, the methods are bound through typed
// builder calls; GetRank reads the Lua stack itself and checks count, type and range by hand. Each
// failed check ends in one raiser, which puts the script's position before a fixed message and
// leaves through lua_error, so control does not come back. The cipher key and IV are shared by all
// clients, while the three addresses belong to each client.
int RaiseGetRankArguments(lua_State* L) {
  luaL_where(L, 1);
  lua_pushstring(L, "invalid arguments to method: MyGameAnalyticsMgr.GetRank");
  lua_concat(L, 2);
  return lua_error(L);
}

// The count is a script number truncated to an int; one that is not finite or out of the
// int range is refused like a wrong argument count.
int GetRank(lua_State* L) {
  // Slot 1 is self and is not counted: a colon call with a count and a function has a top of 3 and
  // gives 2. A dot call with just the count gives 0 and is refused here.
  int args = lua_gettop(L) - 1;
  // lua_type is stricter than lua_isnumber, which would also accept a numeric string such as "5".
  if (args < 1 || args > 2 || lua_type(L, 2) != LUA_TNUMBER) return RaiseGetRankArguments(L);
  if (args == 2 && !lua_isnil(L, 3) && !lua_isfunction(L, 3)) return RaiseGetRankArguments(L);
  // Truncation toward zero comes before the range test, so 3.9 becomes 3 and 2147483647.5 still
  // fits. NaN needs the isfinite test, since both comparisons are false for it.
  double count = std::trunc(lua_tonumber(L, 2));
  if (!std::isfinite(count) || count < std::numeric_limits<int>::min() ||
      count > std::numeric_limits<int>::max())
    return RaiseGetRankArguments(L);
  // Self is converted only after the last argument error: lua_error may unwind by longjmp, which
  // would skip the destructor of a live shared_ptr. The local pointer also keeps the client alive
  // during the call.
  Ptr self = lua::Converter<Ptr>::Check(L, 1);
  if (!self) throw lua::ConversionError("self is not a MyGameAnalyticsMgr (call it with ':')");
  self->GetRank(int(count), args == 2 ? lua::LuaFunction::FromStack(L, 3) : lua::LuaFunction{});
  return 0;
}

}  // namespace

// Doc, Params and TypeOf describe the entry chained just before them, and the first Doc describes
// the class, so a new member must not be put between another one and its descriptions.
VUZ_LUA_BINDING(MyGameAnalyticsMgr) {
  lua::Class<MyGameAnalyticsMgr>("MyGameAnalyticsMgr")
      .Doc(
          "Client of the analytics and leaderboard service: event reports and top lists, every "
          "payload sealed (encrypted with AesKey and iv, Base64, percent-encoded) into the query "
          "of an HTTP GET. Reports are fire-and-forget: one made offline is lost.")
      .NoEq()
      .Constructor([] { return MyGameAnalyticsMgr::Create(); })
      .Doc("A further client with the default addresses (GetInstance is the shared one).")
      .Static("GetInstance", &MyGameAnalyticsMgr::GetInstance)
      .Doc("The shared client, made on first use.")
      .Method("Dot",
              [](MyGameAnalyticsMgr& m, int type, std::optional<vuz::JsonParam> param) {
                // A missing param is still passed on, as nullopt, which leaves the choice to send
                // nothing to Dot.
                if (!param) return m.Dot(type, std::nullopt);
                m.Dot(type, param->value);
              })
      .Params({"type", "param"})
      .Doc(
          "Sends an analytics event. `type` is the game's own event number (the sample game sends "
          "1 at level start and 2 at level end; 1003 is the ad manager's ad events); `param` (a "
          "JSONObject or table) is sent unchanged inside the envelope with the device id, version "
          "and time. A type below 1 or no param sends nothing; a bad key or IV raises an error.")
      .TypeOf("param", "JSONObject|table?")
      .RawMethod("GetRank", &GetRank, {"integer", "function?"}, "nil")
      .Params({"count", "onRank"})
      .Doc(
          "Asks for the top `count` entries of the leaderboard; `onRank(body)` is called later "
          "with the response text (empty when none). One request at a time: a second GetRank "
          "before the answer takes the first answer. Wrong arguments raise \"invalid arguments to "
          "method: MyGameAnalyticsMgr.GetRank\".")
      .TypeOf("onRank", "fun(body: string)|nil")
      .Method("SetRank", [](MyGameAnalyticsMgr& m, const std::string& cenum,
                            const std::string& level) { m.SetRank(cenum, level); })
      .Params({"cenum", "level"})
      .Doc(
          "Submits the player's score `cenum` and `level` (both as text) to the leaderboard; the "
          "answer is not read.")
      .Static("UrlEncode", &MyGameAnalyticsMgr::UrlEncode)
      .Params({"str"})
      .Doc("Percent-encodes every byte of `str` that is not a letter, digit or one of - _ . ~.")
      .Static("EncodeBase64", &MyGameAnalyticsMgr::EncodeBase64)
      .Params({"code_type", "code"})
      .Doc("Base64 of the text `code` taken as `code_type` encoding (\"utf-8\").")
      .Static("DecodeBase64", &MyGameAnalyticsMgr::DecodeBase64)
      .Params({"code_type", "code"})
      .Doc("The text of Base64 `code` in `code_type` encoding (\"utf-8\").")
      .Static("Encrypt", &MyGameAnalyticsMgr::Encrypt)
      .Params({"encryptStr", "key"})
      .Doc(
          "AES-CBC of `encryptStr` under `key` and iv, as Base64; a key of a bad length raises an "
          "error.")
      .Static("Decrypt", &MyGameAnalyticsMgr::Decrypt)
      .Params({"decryptStr", "key"})
      .Doc("The text of AES-CBC Base64 `decryptStr` under `key` and iv; bad input raises an error.")
      .StaticProperty(
          "iv", [] { return MyGameAnalyticsMgr::iv; },
          [](const std::string& v) { MyGameAnalyticsMgr::iv = v; })
      .Doc("The cipher IV text (its UTF-8 bytes), from the settings.")
      .StaticProperty(
          "AesKey", [] { return MyGameAnalyticsMgr::AesKey; },
          [](const std::string& v) { MyGameAnalyticsMgr::AesKey = v; })
      .Doc("The cipher key text (its UTF-8 bytes), from the settings.")
      .Field("dotUrl", &MyGameAnalyticsMgr::dotUrl)
      .Doc("The event report address prefix.")
      .Field("getRankUrl", &MyGameAnalyticsMgr::getRankUrl)
      .Doc("The top-list address prefix.")
      .Field("setRankUrl", &MyGameAnalyticsMgr::setRankUrl)
      .Doc("The score submission address prefix.");
}
