// Script face of the sound manager; its members arrive with its own work.
#include "audio/sound_manager.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(SoundManager) {
  lua::Class<vuz::SoundManager>("SoundManager").Module("Harnwick").Base<vuz::Manager>();
}
