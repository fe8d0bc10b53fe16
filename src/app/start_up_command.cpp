/*
 * Brings the application up in one pass: environment check, application view, socket command, then
 * the managers. The order is the contract, since attaching a manager runs its code at once.
 */
#include "app/start_up_command.h"

#include "app/app_facade.h"
#include "app/app_view.h"
#include "app/manager_name.h"
#include "app/noti_const.h"
#include "audio/sound_manager.h"
#include "delivery/game_manager.h"
#include "delivery/resource_manager.h"
#include "delivery/thread_manager.h"
#include "delivery/util.h"
#include "engine/core/scene_object.h"
#include "net/socket_command.h"
#include "scripting/lua_manager.h"
#include "scripting/object_pool_manager.h"
#include "scripting/timer_manager.h"
#include "ui/panel_manager.h"
#include "ui/tips_manager.h"

namespace vuz {

void StartUpCommand::Execute(IMessage& /*message*/) {
  // A failed check ends the start-up here, with no view, command or manager added.
  if (!Util::CheckEnvironment()) return;
  // The view is optional: without this scene object the start-up goes on without it.
  if (engine::SceneObject* generator = engine::SceneObject::Find("GlobalGenerator"))
    generator->AddComponent<AppView>();

  AppFacade& facade = AppFacade::Instance();
  // Registered ahead of the managers, so the command is in place before any of them wakes and can
  // send this message.
  facade.RegisterCommand<SocketCommand>(NotiConst::DISPATCH_MESSAGE);

  // Each manager wakes as it is attached; GameManager, last, starts the boot at once and
  // relies on the eight before it being registered.
  facade.AddManager<LuaManager>(ManagerName::Lua);
  facade.AddManager<PanelManager>(ManagerName::Panel);
  facade.AddManager<SoundManager>(ManagerName::Sound);
  facade.AddManager<TimerManager>(ManagerName::Timer);
  facade.AddManager<ResourceManager>(ManagerName::Resource);
  facade.AddManager<ThreadManager>(ManagerName::Thread);
  facade.AddManager<ObjectPoolManager>(ManagerName::ObjectPool);
  facade.AddManager<TipsManager>(ManagerName::Tips);
  facade.AddManager<GameManager>(ManagerName::Game);
}

}  // namespace vuz
