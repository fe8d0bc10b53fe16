// Script face of the boot manager. ConvertDateTimeInt takes the fields of os.date("*t")
// (year, month, day, hour, min, sec) as local wall-clock time.
#include "app/loading_component.h"
#include "delivery/game_manager.h"
#include "delivery/lua_local_date_time.h"
#include "lua/class_builder.h"

using vuz::GameManager;

// The quoted names are what scripts call, and they are independent of the C++ names beside them:
// renaming a GameManager method leaves scripts working as long as its string stays the same.
VUZ_LUA_BINDING(GameManager) {
  // The chain depends on its order. The first Doc, Module and Base describe the class; after that,
  // Params and Doc follow the entry they belong to, so a new member must go in after the previous
  // entry's Doc, not between a Method and its description.
  lua::Class<GameManager>("GameManager")
      .Doc(
          "The boot manager: shows the loading screen, copies shipped content into the data "
          "folder when needed, loads the bundle manifest, starts the scripts and calls "
          "Game.OnInitOK; also the optional version check and update download.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("GetLoading", &GameManager::GetLoading)
      .Doc("The loading screen component; nil once it is gone.")
      .Method("GetGameVersion", &GameManager::GetGameVersion)
      .Doc("The shipped game version number.")
      .Method("GetGameVersionName", &GameManager::GetGameVersionName)
      .Doc("The shipped version's display name.")
      .Method("GetVuzOzezVersion", &GameManager::GetVuzOzezVersion)
      .Doc(
          "The installed content version in the data folder; 0 unless an installation completed "
          "there.")
      .Method("CheckExtractResource", &GameManager::CheckExtractResource)
      .Doc(
          "Copies the shipped content into the data folder when the installed copy is missing or "
          "older, then goes on with the boot. Called by the boot; a script has no need to.")
      .Method("OnResourceInited", &GameManager::OnResourceInited)
      .Doc("Boot step after the resources are ready: starts the scripts. Called by the boot.")
      // Both GameManager.ConvertDateTimeInt(t) and gm:ConvertDateTimeInt(t).
      .Static("ConvertDateTimeInt", &GameManager::ConvertDateTimeInt)
      .Params({"time"})
      .Doc(
          "Seconds from 1970-01-01 00:00 to `time` ({year, month, day, hour, minute, second} in "
          "local time), less the device's offset from UTC, as a 32-bit number.")
      .Method("ConvertDateTimeInt",
              [](GameManager&, const vuz::LocalDateTime& t) {
                // A colon call passes the instance as an extra first argument. This form takes it
                // and ignores it, so both ways of calling reach the same static function and give
                // the same result.
                return GameManager::ConvertDateTimeInt(t);
              })
      .Params({"time"})
      .Doc("The same, called on an instance.");
}
