// Script face of the tips manager.
#include "lua/class_builder.h"
#include "ui/tips_manager.h"

VUZ_LUA_BINDING(TipsManager) {
  lua::Class<vuz::TipsManager>("TipsManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("ShowTips", &vuz::TipsManager::ShowTips)
      .Params({"txt"});
}
