#pragma once
// The application's facade singleton; StartUp sends "StartUp" once to build the managers.
#include "app/facade.h"

namespace vuz {

class AppFacade : public Facade {
 public:
  // Created on first use, on the main thread, and kept for the whole process.
  static AppFacade& Instance();

  void InitFramework() override;
  void StartUp();

 private:
  AppFacade();
  static AppFacade* _instance;
};

}  // namespace vuz
