/*
 * Builds all the paths together in one function-local static, which C++ initialises once even if
 * several threads ask first. The accessors return references into it, so callers share the same
 * strings.
 */
#include "app/lua_const.h"

#include "engine/platform/application.h"

namespace vuz {
namespace {

struct Values {
  std::string luaDir, bindingLuaDir, osDir, luaResDir, zbsDir;
};

const Values& Computed() {
  static const Values v = [] {
    Values out;
    const std::string& data = engine::Application::DataPath();
    out.luaDir = data + "/VuzOzez/Lua";
    out.bindingLuaDir = data + "/VuzOzez/LuaBinding/Lua";
    out.osDir = "Android";
    // Order matters: this needs osDir, and zbsDir needs this. A persistent path of "/p" gives
    // "/p/Android/Lua" and then "/p/Android/Lua/mobdebug/".
    out.luaResDir = engine::Application::PersistentDataPath() + "/" + out.osDir + "/Lua";
    out.zbsDir = out.luaResDir + "/mobdebug/";
    return out;
  }();
  return v;
}

}  // namespace

const std::string& LuaConst::luaDir() {
  return Computed().luaDir;
}
const std::string& LuaConst::bindingLuaDir() {
  return Computed().bindingLuaDir;
}
const std::string& LuaConst::osDir() {
  return Computed().osDir;
}
const std::string& LuaConst::luaResDir() {
  return Computed().luaResDir;
}
const std::string& LuaConst::zbsDir() {
  return Computed().zbsDir;
}

}  // namespace vuz
