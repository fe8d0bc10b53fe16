// Script face of the boot manager. ConvertDateTimeInt takes the fields of os.date("*t")
// (year, month, day, hour, min, sec) as local wall-clock time.
#include "app/loading_component.h"
#include "delivery/game_manager.h"
#include "delivery/lua_local_date_time.h"
#include "lua/class_builder.h"

using vuz::GameManager;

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
      // Both GameManager.ConvertDateTimeInt(t) and gm:ConvertDateTimeInt(t).
      .Static("ConvertDateTimeInt", &GameManager::ConvertDateTimeInt)
      .Params({"time"})
      .Method("ConvertDateTimeInt",
              [](GameManager&, const vuz::LocalDateTime& t) {
                return GameManager::ConvertDateTimeInt(t);
              })
      .Params({"time"});
}
