#include "app/app_facade.h"

#include "app/noti_const.h"
#include "app/start_up_command.h"

namespace vuz {

AppFacade* AppFacade::_instance = nullptr;

AppFacade& AppFacade::Instance() {
  if (!_instance) _instance = new AppFacade();
  return *_instance;
}

// The base constructor ran only the base InitFramework; this one runs the whole override.
AppFacade::AppFacade() {
  InitFramework();
}

void AppFacade::InitFramework() {
  Facade::InitFramework();
  RegisterCommand<StartUpCommand>(NotiConst::START_UP);
}

void AppFacade::StartUp() {
  SendMessageCommand(NotiConst::START_UP);
  RemoveMultiCommand({NotiConst::START_UP});
}

}  // namespace vuz
