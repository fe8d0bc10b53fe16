// Script face of the script helpers (no instances, no text form).
#include "app/defult_object_manager.h"
#include "audio/sound_manager.h"
#include "delivery/resource_manager.h"
#include "lua/class_builder.h"
#include "net/network_manager.h"
#include "scripting/lua_helper.h"
#include "ui/panel_manager.h"
#include "ui/tips_manager.h"

// Each manager getter can answer nil, so a script tests the result before it calls through it. The
// two relays work in opposite order: OnCallLuaFunc runs the function and logs afterwards, while
// OnJsonCallFunc logs first, so its text is in the log even if the function fails.
VUZ_LUA_BINDING(LuaHelper) {
  using vuz::LuaHelper;
  // With no instances there is nothing to compare or print, hence NoEq and NoToString. GetType is
  // bound raw and answers a class table, so its parameter and result types are spelled out by
  // hand; the func parameters get their script signature from .TypeOf in the same way.
  lua::Class<LuaHelper>("LuaHelper")
      .Doc("Static helpers: the managers by name, a host class by name, and two relays.")
      .Module("Harnwick")
      .NoEq()
      .NoToString()
      .RawStatic("GetType", &LuaHelper::GetType, {"string"}, "table?")
      .Params({"classname"})
      .Doc(
          "The class table of a host class by its full script name (\"LuaMonoComponent\", "
          "\"Harnwick.LuaBehaviour\"); nil when there is none.")
      .Static("GetPanelManager", &LuaHelper::GetPanelManager)
      .Doc("The PanelManager; nil when not registered.")
      .Static("GetResManager", &LuaHelper::GetResManager)
      .Doc("The ResourceManager; nil when not registered.")
      .Static("GetNetManager", &LuaHelper::GetNetManager)
      .Doc("The NetworkManager; nil when not registered (the start-up does not add one).")
      .Static("GetSoundManager", &LuaHelper::GetSoundManager)
      .Doc("The SoundManager; nil when not registered.")
      .Static("GetTipsManager", &LuaHelper::GetTipsManager)
      .Doc("The TipsManager; nil when not registered.")
      .Static("GetDefultObjectManager", &LuaHelper::GetDefultObjectManager)
      .Doc("The scene object registry; nil when none.")
      .Static("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc)
      .Params({"data", "func"})
      .Doc("Calls `func(data)` with the ByteBuffer, then logs its length as a warning.")
      .TypeOf("func", "fun(data: Harnwick.ByteBuffer)")
      .Static("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc)
      .Params({"data", "func"})
      .Doc("Logs the text and its length as a warning, then calls `func(data)`.")
      .TypeOf("func", "fun(data: string)");
}
