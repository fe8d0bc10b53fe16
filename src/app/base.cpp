/*
 * Gives managers and views on-demand access to the facade and the managers, and forwards their
 * message subscriptions to the controller. Every manager getter goes through Cached, which asks
 * the facade's registry only while its weak reference is empty.
 */
#include "app/base.h"

#include "app/app_facade.h"
#include "app/controller.h"
#include "app/manager_name.h"
#include "audio/sound_manager.h"
#include "delivery/resource_manager.h"
#include "delivery/thread_manager.h"
#include "engine/core/component_registry.h"
#include "net/network_manager.h"
#include "scripting/lua_manager.h"
#include "scripting/object_pool_manager.h"
#include "scripting/timer_manager.h"

namespace vuz {

AppFacade& Base::facade() {
  if (!m_Facade) m_Facade = &AppFacade::Instance();
  return *m_Facade;
}

// A name that is not registered gives nullptr and leaves the cache empty, so the next call looks
// again and callers must be ready for nullptr. An entry of another class makes GetManager throw
// std::bad_cast.
template <class T>
T* Base::Cached(engine::WeakRef<T>& cache, const char* name) {
  if (!cache) cache = facade().GetManager<T>(name);
  return cache.Get();
}

LuaManager* Base::GetLuaManager() {
  return Cached(m_LuaMgr, ManagerName::Lua);
}
ResourceManager* Base::GetResManager() {
  return Cached(m_ResMgr, ManagerName::Resource);
}
NetworkManager* Base::GetNetManager() {
  return Cached(m_NetMgr, ManagerName::Network);
}
SoundManager* Base::GetSoundManager() {
  return Cached(m_SoundMgr, ManagerName::Sound);
}
TimerManager* Base::GetTimerManager() {
  return Cached(m_TimerMgr, ManagerName::Timer);
}
ThreadManager* Base::GetThreadManager() {
  return Cached(m_ThreadMgr, ManagerName::Thread);
}
ObjectPoolManager* Base::GetObjPoolManager() {
  return Cached(m_ObjectPoolMgr, ManagerName::ObjectPool);
}

void Base::RegisterMessage(IView* view, const std::vector<std::string>& messages) {
  // Without this return, a view the controller does not know would get an entry with no names.
  if (messages.empty()) return;
  Controller::Instance().RegisterViewCommand(view, messages);
}

void Base::RemoveMessage(IView* view, const std::vector<std::string>& messages) {
  if (messages.empty()) return;
  Controller::Instance().RemoveViewCommand(view, messages);
}

VUZ_REGISTER_COMPONENT(Base, engine::Component) {}

}  // namespace vuz
