// Script face of the boot manager. ConvertDateTimeInt takes the fields of os.date("*t")
// (year, month, day, hour, min, sec) as local wall-clock time.
#include "app/loading_component.h"
#include "delivery/game_manager.h"
#include "delivery/lua_local_date_time.h"
#include "lua/class_builder.h"

namespace {

using vuz::GameManager;
using vuz::LocalDateTime;

// Both GameManager.ConvertDateTimeInt(t) and gm:ConvertDateTimeInt(t): the date table is the
// last argument.
int ConvertDateTimeInt(lua_State* L) {
  int table = lua_gettop(L);
  if (table < 1 || table > 2 || !lua_istable(L, table))
    throw lua::ConversionError("GameManager.ConvertDateTimeInt expects a date table");
  LocalDateTime t = lua::Converter<LocalDateTime>::Check(L, table);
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
