// Script face of the script helpers (no instances, no text form).
#include "app/defult_object_manager.h"
#include "audio/sound_manager.h"
#include "delivery/resource_manager.h"
#include "lua/class_builder.h"
#include "net/network_manager.h"
#include "scripting/lua_helper.h"
#include "ui/panel_manager.h"
#include "ui/tips_manager.h"

VUZ_LUA_BINDING(LuaHelper) {
  using vuz::LuaHelper;
  lua::Class<LuaHelper>("LuaHelper")
      .Module("Harnwick")
      .NoEq()
      .NoToString()
      .RawStatic("GetType", &LuaHelper::GetType, {"string"}, "table?")
      .Params({"classname"})
      .Static("GetPanelManager", &LuaHelper::GetPanelManager)
      .Static("GetResManager", &LuaHelper::GetResManager)
      .Static("GetNetManager", &LuaHelper::GetNetManager)
      .Static("GetSoundManager", &LuaHelper::GetSoundManager)
      .Static("GetTipsManager", &LuaHelper::GetTipsManager)
      .Static("GetDefultObjectManager", &LuaHelper::GetDefultObjectManager)
      .Static("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc)
      .Params({"data", "func"})
      .Static("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc)
      .Params({"data", "func"});
}
