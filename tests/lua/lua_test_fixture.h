#pragma once
// A fresh engine and a started Lua state with every binding, per test.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "lua/lua_state.h"
#include "support/engine_fixture.h"

namespace luatest {

class LuaTest : public testsupport::EngineTest {
 protected:
  LuaTest() {
    state.BindClasses();
    state.Start();
  }
  // Runs a chunk that must not fail.
  lua::LuaResults Run(const std::string& chunk) { return state.DoString(chunk, "test"); }
  // Runs a script of tests/lua/scripts (its asserts are the test); its file name shows in
  // errors and tracebacks.
  lua::LuaResults RunScript(const std::string& name) {
    std::ifstream in(std::string(VUZ_SOURCE_DIR) + "/tests/lua/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("no test script " + name);
    return state.DoString(text.str(), "@" + name);
  }
  // The error message of a chunk that must fail.
  std::string ErrorOf(const std::string& chunk) {
    try {
      state.DoString(chunk, "test");
    } catch (const lua::LuaError& e) {
      return e.Message();
    }
    return "(no error)";
  }

  lua::LuaState state;
};

}  // namespace luatest
