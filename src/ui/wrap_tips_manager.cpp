// Script face of the tips manager.
#include "lua/class_builder.h"
#include "ui/tips_manager.h"

// Registering touches no scene object, so it works before any scene exists. A missing template
// shows up only once a script calls ShowTips, as a logged error.
VUZ_LUA_BINDING(TipsManager) {
  lua::Class<vuz::TipsManager>("TipsManager")
      .Doc("Shows toast tips.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("ShowTips", &vuz::TipsManager::ShowTips)
      .Params({"txt"})
      .Doc(
          "Shows `txt` in a tip copied from the tips root's \"TipItem\" template that pops open, "
          "rises, fades and removes itself (2.2 s). A scene without the template logs an error "
          "and shows nothing.");
}
