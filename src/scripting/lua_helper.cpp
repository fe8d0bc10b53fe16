/*
 * Answers script requests for host classes, managers and callbacks. Class lookups walk the binding
 * registry and accept only types in namespace vuz; GetType then fetches the class's entry from the
 * Lua globals or from its module table. Most manager getters ask the facade by name, while
 * DefultObjectManager comes from its own singleton. The callback helpers invoke a script function
 * when one is given and log the data's length either way.
 */
#include "scripting/lua_helper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "app/app_facade.h"
#include "app/defult_object_manager.h"
#include "app/manager_name.h"
#include "audio/sound_manager.h"
#include "delivery/resource_manager.h"
#include "engine/log/log.h"
#include "lua/class_info.h"
#include "net/network_manager.h"
#include "ui/panel_manager.h"
#include "ui/tips_manager.h"

namespace vuz {
namespace {

// Host classes are the program's own code, namespace vuz; engine classes are not.
bool IsHostClass(const lua::ClassInfo& cls) {
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(cls.type.name(), nullptr, nullptr, &status), std::free);
  // rfind from position 0 is a prefix test: "N3vuz14NetworkManagerE" demangles to
  // "vuz::NetworkManager" and passes.
  return status == 0 && name && std::string(name.get()).rfind("vuz::", 0) == 0;
}

// Matches the full registered name, module included. The registry keeps ownership of the result.
const lua::ClassInfo* FindHostClass(const std::string& classname) {
  for (const auto& cls : lua::ClassRegistry::Instance().All())
    if (cls->FullName() == classname && IsHostClass(*cls)) return cls.get();
  return nullptr;
}

// Characters, not bytes, of UTF-8 text.
size_t CharCount(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: C3 A9 counts as one
  // character, since A9 & C0 is 80.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

template <class T>
T* FetchManager(const char* name) {
  return AppFacade::Instance().GetManager<T>(name);
}

}  // namespace

bool LuaHelper::IsHostType(const std::string& classname) {
  return FindHostClass(classname) != nullptr;
}

// Every path returns exactly one value, nil when the argument is no string or names no host class.
int LuaHelper::GetType(lua_State* L) {
  const char* name = lua_tostring(L, 1);
  const lua::ClassInfo* cls = name ? FindHostClass(name) : nullptr;
  if (!cls) {
    lua_pushnil(L);
    return 1;
  }
  if (cls->module.empty()) {
    lua_getglobal(L, cls->name.c_str());
    return 1;
  }
  lua_getglobal(L, cls->module.c_str());
  if (!lua_istable(L, -1)) {
    lua_pushnil(L);
    return 1;
  }
  // The module table stays beneath the field on the stack; returning 1 hands over just the top
  // value.
  lua_getfield(L, -1, cls->name.c_str());
  return 1;
}

PanelManager* LuaHelper::GetPanelManager() {
  return FetchManager<PanelManager>(ManagerName::Panel);
}
ResourceManager* LuaHelper::GetResManager() {
  return FetchManager<ResourceManager>(ManagerName::Resource);
}
NetworkManager* LuaHelper::GetNetManager() {
  return FetchManager<NetworkManager>(ManagerName::Network);
}
SoundManager* LuaHelper::GetSoundManager() {
  return FetchManager<SoundManager>(ManagerName::Sound);
}
TipsManager* LuaHelper::GetTipsManager() {
  return FetchManager<TipsManager>(ManagerName::Tips);
}
DefultObjectManager* LuaHelper::GetDefultObjectManager() {
  return DefultObjectManager::getInstance();
}

void LuaHelper::OnCallLuaFunc(const std::vector<uint8_t>& data, const lua::LuaFunction& func) {
  // The call comes before the log line, so an error thrown by the script skips the log;
  // OnJsonCallFunc logs first.
  if (func) func.Invoke(data);
  engine::Log::Warning("OnCallLuaFunc length:>>" + std::to_string(data.size()));
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const lua::LuaFunction& func) {
  engine::Log::Warning("OnJsonCallback data:>>" + data + " lenght:>>" +
                       std::to_string(CharCount(data)));
  if (func) func.Invoke(data);
}

}  // namespace vuz
