// The committed editor stubs are Lua that the runtime compiles (an editor would reject a stub
// with a keyword for a parameter name or a misplaced "..."); they are only compiled, never run,
// so the real class tables stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lua_test_fixture.h"

namespace {

using ApiStubsTest = luatest::LuaTest;

TEST_F(ApiStubsTest, EveryCommittedStubCompiles) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VUZ_SOURCE_DIR) / "docs/lua-stubs")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string chunk = "@" + entry.path().filename().string();
    lua_State* L = state.L();
    int rc = luaL_loadbuffer(L, text.str().data(), text.str().size(), chunk.c_str());
    EXPECT_EQ(rc, 0) << (rc ? lua_tostring(L, -1) : "");
    lua_pop(L, 1);
    ++files;
  }
  EXPECT_GT(files, 0) << "no stubs found";
}

}  // namespace
