// Script face of the boot manager. ConvertDateTimeInt takes the fields of os.date("*t")
// (year, month, day, hour, min, sec) as local wall-clock time.
#include "app/loading_component.h"
#include "delivery/game_manager.h"
#include "lua/class_builder.h"

namespace {

using vuz::GameManager;
using vuz::LocalDateTime;

int Field(lua_State* L, int table, const char* name, int fallback) {
  lua_getfield(L, table, name);
  int v = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : fallback;
  lua_pop(L, 1);
  return v;
}

// Both GameManager.ConvertDateTimeInt(t) and gm:ConvertDateTimeInt(t): the date table is the
// last argument.
int ConvertDateTimeInt(lua_State* L) {
  int table = lua_gettop(L);
  if (table < 1 || table > 2 || !lua_istable(L, table))
    throw lua::ConversionError("GameManager.ConvertDateTimeInt expects a date table");
  LocalDateTime t;
  t.year = Field(L, table, "year", t.year);
  t.month = Field(L, table, "month", t.month);
  t.day = Field(L, table, "day", t.day);
  t.hour = Field(L, table, "hour", t.hour);
  t.minute = Field(L, table, "min", t.minute);
  t.second = Field(L, table, "sec", t.second);
  lua_pushinteger(L, GameManager::ConvertDateTimeInt(t));
  return 1;
}

}  // namespace

VUZ_LUA_BINDING(GameManager) {
  lua::Class<GameManager>("GameManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("GetLoading", &GameManager::GetLoading)
      .Method("GetGameVersion", &GameManager::GetGameVersion)
      .Method("GetGameVersionName", &GameManager::GetGameVersionName)
      .Method("GetVuzOzezVersion", &GameManager::GetVuzOzezVersion)
      .Method("CheckExtractResource", &GameManager::CheckExtractResource)
      .Method("OnResourceInited", &GameManager::OnResourceInited)
      .RawStatic("ConvertDateTimeInt", ConvertDateTimeInt)
      .RawMethod("ConvertDateTimeInt", ConvertDateTimeInt);
}
