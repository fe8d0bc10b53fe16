// Script face of the panel manager; its members arrive with its own work.
#include "lua/class_builder.h"
#include "ui/panel_manager.h"

VUZ_LUA_BINDING(PanelManager) {
  lua::Class<vuz::PanelManager>("PanelManager").Module("Harnwick").Base<vuz::Manager>();
}
