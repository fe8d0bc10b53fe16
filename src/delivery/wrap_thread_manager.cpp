// Script face of the background file worker; its members arrive with its own work.
#include "delivery/thread_manager.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(ThreadManager) {
  lua::Class<vuz::ThreadManager>("ThreadManager").Module("Harnwick").Base<vuz::Manager>();
}
