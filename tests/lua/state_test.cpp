// The runtime: native modules, search paths, the script loader, require and DoFile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "lua/native_modules.h"
#include "lua/script_loader.h"
#include "lua_test_fixture.h"
#include "support/temp_dir.h"

namespace {

using luatest::LuaTest;

TEST_F(LuaTest, NativeModulesOpenAndRegister) {
  for (const char* present : {"luaopen_lpeg", "luaopen_bit", "luaopen_socket_core"}) {
    EXPECT_TRUE(state.OpenLibrary(present)) << present;
  }
  // A library that is not built in is reported by a false return, not by an error.
  for (const char* absent : {"luaopen_pb", "luaopen_sproto_core", "luaopen_protobuf_c"})
    EXPECT_FALSE(state.OpenLibrary(absent)) << absent;
  state.ClearStack();
  // The registry's _LOADED table is the one require looks in first, so a module stored there is
  // found without a script. OpenLibrary leaves the module on top of the table, which puts the
  // table at -2; SetField pops the module, so the second one can be stored the same way.
  state.GetField(LUA_REGISTRYINDEX, "_LOADED");
  ASSERT_TRUE(state.OpenLibrary("luaopen_cjson"));
  state.SetField(-2, "cjson");
  ASSERT_TRUE(state.OpenLibrary("luaopen_cjson_safe"));
  state.SetField(-2, "cjson.safe");
  state.ClearStack();
  auto r =
      Run("local j = require 'cjson'; local s = require 'cjson.safe'\n"
          "return j.encode({a = 1}), s.decode('{bad') == nil, bit.band(12, 10), lpeg ~= nil");
  EXPECT_EQ((*r)[0].String(), "{\"a\":1}");
  EXPECT_TRUE((*r)[1].Bool());
  // 12 is 1100 and 10 is 1010 in binary; the shared bit is 8.
  EXPECT_EQ((*r)[2].Number(), 8);
}

// The state lays out luaL_ref's free list itself at creation: the refs it hands out must be
// distinct, keep their values, start low and be reused once given back.
TEST_F(LuaTest, RegistryRefsAreDistinctLowAndReused) {
  lua_State* L = state.L();
  // Going 500 past the reserved refs also covers those handed out once the prepared list is used
  // up.
  constexpr int kCount = lua::LuaState::kReservedRefs + 500;
  std::vector<int> refs;
  std::set<int> seen;
  for (int i = 0; i < kCount; ++i) {
    lua_pushinteger(L, i);
    refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    ASSERT_TRUE(seen.insert(refs.back()).second) << "ref " << refs.back() << " given twice";
  }
  // Read back after all refs are taken, so that a later ref overwriting an earlier slot would
  // show.
  for (int i = 0; i < kCount; ++i) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, refs[i]);
    ASSERT_EQ(lua_tointeger(L, -1), i);
    lua_pop(L, 1);
  }
  EXPECT_LT(refs.front(), lua::LuaState::kReservedRefs);
  for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
  // A boolean is stored because luaL_ref gives nil a fixed ref of its own and would take no slot.
  // With every ref given back, the new one has to be a number seen before.
  lua_pushboolean(L, 1);
  int again = luaL_ref(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(seen.count(again)) << again;
  luaL_unref(L, LUA_REGISTRYINDEX, again);
}

TEST_F(LuaTest, SearchPathMustBeFull) {
  try {
    state.AddSearchPath("relative/lua");
    FAIL();
  } catch (const lua::LuaError& e) {
    EXPECT_EQ(std::string(e.what()), "relative/lua is not a full path");
  }
  state.AddSearchPath("/tmp/lua");
  EXPECT_EQ(state.Loader().SearchPaths().back(), "/tmp/lua");
}

// The support scripts are built in as bytecode; an error inside one still names its line.
TEST_F(LuaTest, ErrorsInSupportScriptsNameTheirFileAndLine) {
  try {
    Run("return Vector3.New(1, 2, 3) + {}");
    FAIL();
  } catch (const lua::LuaError& e) {
    // The 17 is the line of the failing addition in vector3.lua, so lines added or removed above
    // it there change the number here.
    EXPECT_NE(std::string(e.what()).find("vector3.lua:17:"), std::string::npos) << e.what();
  }
}

TEST(ScriptLoaderNames, BundleAndAssetNames) {
  struct Case {
    const char* name;
    const char* bundle;
    const char* asset;
  };
  // The folder part is lowercased, its slashes become underscores and "lua_" goes in front; the
  // asset keeps its case, gains ".lua" if it lacks it, then ".bytes". A leading slash alone counts
  // as no folder, so "/Main" stays in "lua" and keeps its slash in the asset name.
  for (auto c : {Case{"Main.lua", "lua", "Main.lua.bytes"},
                 Case{"Logic/Game", "lua_logic", "Game.lua.bytes"},
                 Case{"common/stdlib/x", "lua_common_stdlib", "x.lua.bytes"},
                 Case{"Common/StdLib/x.lua", "lua_common_stdlib", "x.lua.bytes"},
                 Case{"/Main", "lua", "/Main.lua.bytes"}}) {
    EXPECT_EQ(lua::ScriptLoader::BundleNameFor(c.name), c.bundle) << c.name;
    EXPECT_EQ(lua::ScriptLoader::AssetNameFor(c.name), c.asset) << c.name;
  }
}

// A loader with scripts in memory, standing in for the host's bundle loader.
class MemoryLoader : public lua::ScriptLoader {
 public:
  // Notes each name before looking it up, so asked also holds the names that were not found. Names
  // are matched exactly as passed in, case included, and a missing one gives nullopt.
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& name) override {
    asked.push_back(name);
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return std::vector<uint8_t>(it->second.begin(), it->second.end());
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
};

TEST_F(LuaTest, RequireAndDoFileReadThroughTheCurrentLoader) {
  MemoryLoader loader;
  loader.MakeCurrent();
  loader.files["Logic/Game"] = "Game = {loaded = (Game and Game.loaded or 0) + 1} return 'ran'";
  loader.files["common/util"] = "return {twice = function(x) return 2 * x end}";
  loader.files["Logic/Broken"] = "error('broken script')";
  auto r = state.DoFile("Logic/Game");
  EXPECT_EQ(r->at(0).String(), "ran");
  // require turns the dots of a module name into slashes before it asks the loader, as the last
  // name asked for confirms.
  EXPECT_EQ(Run("return require('common.util').twice(4)")->at(0).Number(), 8);
  EXPECT_EQ(loader.asked.back(), "common/util");
  // A script is named by its path inside the script root with its ending, however it is
  // asked for.
  EXPECT_NE(ErrorOf("require 'no.such'").find("no script 'no/such.lua'"), std::string::npos);
  try {
    state.DoFile("Absent");
    FAIL();
  } catch (const lua::LuaError& e) {
    EXPECT_EQ(e.Message(), "cannot open Absent.lua");
  }
  try {
    state.DoFile("Logic/Broken");
    FAIL();
  } catch (const lua::LuaError& e) {
    // rfind with position 0 tests for a prefix: the message must start with the script's own path
    // and line, with nothing put before it.
    EXPECT_EQ(e.Message().rfind("Logic/Broken.lua:1: broken script", 0), 0u) << e.Message();
    EXPECT_NE(e.Traceback().find("Logic/Broken.lua:1:"), std::string::npos) << e.Traceback();
  }
  EXPECT_EQ(ErrorOf("require 'Logic.Broken'").rfind("Logic/Broken.lua:1: broken script", 0), 0u);
}

TEST_F(LuaTest, FileModeReadsFromSearchPaths) {
  testsupport::TempDir scratch("vuz-lua-files");
  std::filesystem::path dir = scratch.path();
  std::filesystem::create_directories(dir / "Logic");
  // The temporary stream closes at the end of this statement, so the text is on disk before DoFile
  // reads it.
  std::ofstream(dir / "Logic" / "Game.lua") << "return 'from file'";
  lua::ScriptLoader loader;
  loader.MakeCurrent();
  loader.AddSearchPath(dir.string());
  EXPECT_EQ(state.DoFile("Logic/Game")->at(0).String(), "from file");
  // The file is still there and was run a moment ago, so the error also shows that DoFile reads
  // anew on each call.
  loader.SetBundleMode(true);  // bundle mode never reads the search path
  EXPECT_THROW(state.DoFile("Logic/Game"), lua::LuaError);
}

TEST_F(LuaTest, PrintGoesToTheLog) {
  // As in standard Lua, the arguments are joined by tabs and nil is written out.
  Run("print('hello', 1, nil)");
  EXPECT_TRUE(log->Contains("hello\t1\tnil", engine::LogLevel::Info));
}

}  // namespace
