#pragma once
// Registry names under which the facade keeps the managers.
namespace vuz {

struct ManagerName {
  static constexpr const char* Lua = "LuaManager";
  static constexpr const char* Game = "GameManager";
  static constexpr const char* Timer = "TimeManager";  // not "TimerManager": scripts use this
  static constexpr const char* Sound = "SoundManager";
  static constexpr const char* Panel = "PanelManager";
  static constexpr const char* Network = "NetworkManager";
  static constexpr const char* Resource = "ResourceManager";
  static constexpr const char* Thread = "ThreadManager";
  static constexpr const char* ObjectPool = "ObjectPoolManager";
  static constexpr const char* Tips = "TipsManager";
};

}  // namespace vuz
