#pragma once
// Common base of managers and views: cached access to the facade and the managers (a cache
// of a destroyed manager is refilled from the registry).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"

namespace vuz {

class AppFacade;
class IView;
class LuaManager;
class ResourceManager;
class NetworkManager;
class SoundManager;
class TimerManager;
class ThreadManager;
class ObjectPoolManager;

class Base : public engine::Component {
 public:
  AppFacade& facade();
  vuz::LuaManager* GetLuaManager();
  vuz::ResourceManager* GetResManager();
  vuz::NetworkManager* GetNetManager();
  vuz::SoundManager* GetSoundManager();
  vuz::TimerManager* GetTimerManager();
  vuz::ThreadManager* GetThreadManager();
  vuz::ObjectPoolManager* GetObjPoolManager();

  // Both do nothing for an empty list.
  void RegisterMessage(IView* view, const std::vector<std::string>& messages);
  void RemoveMessage(IView* view, const std::vector<std::string>& messages);

 private:
  template <class T>
  T* Cached(engine::WeakRef<T>& cache, const char* name);

  AppFacade* m_Facade = nullptr;
  engine::WeakRef<vuz::LuaManager> m_LuaMgr;
  engine::WeakRef<vuz::ResourceManager> m_ResMgr;
  engine::WeakRef<vuz::NetworkManager> m_NetMgr;
  engine::WeakRef<vuz::SoundManager> m_SoundMgr;
  engine::WeakRef<vuz::TimerManager> m_TimerMgr;
  engine::WeakRef<vuz::ThreadManager> m_ThreadMgr;
  engine::WeakRef<vuz::ObjectPoolManager> m_ObjectPoolMgr;
};

}  // namespace vuz
