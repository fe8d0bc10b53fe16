// Script face of the manager and view bases: nothing of their own but their place in the
// class tree, so a manager or view also offers what an engine component offers.
#include "app/base.h"
#include "app/manager.h"
#include "app/view.h"
#include "lua/class_builder.h"
#include "lua/lua_value.h"

VUZ_LUA_BINDING(Base) {
  lua::Class<vuz::Base>("Base").Doc("Common base of managers and views.").Base<engine::Component>();
}

VUZ_LUA_BINDING(Manager) {
  lua::Class<vuz::Manager>("Manager")
      .Doc("Base of the host's managers (reached through LuaHelper).")
      .Base<vuz::Base>();
}

VUZ_LUA_BINDING(View) {
  // Messages are not exposed, so a script can only knock: a view hears nothing from it.
  lua::Class<vuz::View>("View")
      .Doc("Base of views that hear the host's messages.")
      .Base<vuz::Base>()
      .Method("OnMessage", [](vuz::View&, const lua::LuaValue&) {})
      .Params({"message"})
      .Doc("Does nothing: host messages are not exposed to scripts.");
}
