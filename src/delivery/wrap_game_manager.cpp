// Script face of the boot manager; its members arrive with its own work.
#include "delivery/game_manager.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(GameManager) {
  lua::Class<vuz::GameManager>("GameManager").Module("Harnwick").Base<vuz::Manager>();
}
