#pragma once
// Static helpers for scripts: the managers by registry name, the scene object registry, a
// host type by name, and two relays that hand data to a script function.
#include <cstdint>
#include <string>
#include <vector>

#include <lua.hpp>

#include "lua/lua_function.h"

namespace vuz {

class DefultObjectManager;
class NetworkManager;
class PanelManager;
class ResourceManager;
class SoundManager;
class TipsManager;

class LuaHelper {
 public:
  // Script face: (classname) -> the class table of a host class by its full script name
  // ("LuaMonoComponent", "Harnwick.LuaBehaviour"), or nil.
  static int GetType(lua_State* L);
  // Whether a host class is registered for scripts under that full name.
  static bool IsHostType(const std::string& classname);

  // Fetched from the facade on every call; nullptr when not registered.
  static PanelManager* GetPanelManager();
  static ResourceManager* GetResManager();
  static NetworkManager* GetNetManager();
  static SoundManager* GetSoundManager();
  static TipsManager* GetTipsManager();
  static DefultObjectManager* GetDefultObjectManager();

  // Calls `func` with the bytes, then logs their length.
  static void OnCallLuaFunc(const std::vector<uint8_t>& data, const lua::LuaFunction& func);
  // Logs the text and its length in characters, then calls `func` with it.
  static void OnJsonCallFunc(const std::string& data, const lua::LuaFunction& func);
};

}  // namespace vuz
