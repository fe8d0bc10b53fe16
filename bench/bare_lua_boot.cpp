// The baseline of bench_boot: a bare program that creates a LuaJIT state and runs the sample
// scripts out of the installed script bundles through libzip (Main, Version.GetVersion,
// Logic/Game with the Logic modules it requires, Game.OnInitOK), printing the same
// "I Game.OnInitOK" line and, once the call has returned, the host's end-of-boot line.
// Argument: the data directory.
#include <zip.h>

#include <cstdio>
#include <lua.hpp>
#include <string>

namespace {

// Each bundle is opened once, as the host keeps its loaded bundles open.
std::string Entry(zip_t* z, const std::string& name) {
  if (!z) return {};
  std::string bytes;
  zip_stat_t st;
  if (zip_stat(z, name.c_str(), 0, &st) == 0) {
    bytes.resize(st.size);
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (f) {
      zip_fread(f, bytes.data(), st.size);
      zip_fclose(f);
    }
  }
  return bytes;
}

// require("Logic/Name") from the logic bundle, as the host's loader does.
int LogicSearcher(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  if (name.rfind("Logic/", 0) != 0) return 0;
  auto* logic = static_cast<zip_t*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::string code = Entry(logic, "assets/" + name.substr(6) + ".lua.bytes");
  if (code.empty() || luaL_loadbuffer(L, code.data(), code.size(), name.c_str()) != 0) return 0;
  return 1;
}

int Log(lua_State* L) {
  std::printf("I %s\n", luaL_checkstring(L, 1));
  std::fflush(stdout);
  return 0;
}

bool Run(lua_State* L, const std::string& code, const char* name) {
  if (luaL_loadbuffer(L, code.data(), code.size(), name) || lua_pcall(L, 0, 0, 0)) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return false;
  }
  return true;
}

int Bare(const std::string& data) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // The host names the sample scripts use while loading.
  luaL_dostring(L,
                "Harnwick = { Util = {}, AppConst = { UpdateMode = false, WebUrl = '' } } "
                "UpdateBeat = { Add = function() end } "
                "Vector3 = { New = function(x, y, z) return { x = x, y = y, z = z } end }");
  lua_getglobal(L, "Harnwick");
  lua_getfield(L, -1, "Util");
  lua_pushcfunction(L, Log);
  lua_setfield(L, -2, "Log");
  lua_pushcfunction(L, Log);
  lua_setfield(L, -2, "LogWarning");
  lua_pop(L, 2);
  int error = 0;
  zip_t* lua = zip_open((data + "lua/lua.zbund").c_str(), ZIP_RDONLY, &error);
  zip_t* logic = zip_open((data + "lua/lua_logic.zbund").c_str(), ZIP_RDONLY, &error);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaders");
  lua_pushlightuserdata(L, logic);
  lua_pushcclosure(L, LogicSearcher, 1);
  lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
  lua_pop(L, 2);
  bool ok = Run(L, Entry(lua, "assets/Main.lua.bytes"), "Main") && Run(L, "Main()", "call") &&
            Run(L, Entry(lua, "assets/Version.lua.bytes"), "Version") &&
            Run(L, "assert(Version.GetVersion() >= 3)", "call") &&
            Run(L, Entry(logic, "assets/Game.lua.bytes"), "Logic/Game") &&
            Run(L, "Game.OnInitOK()", "call");
  if (ok) std::printf("I boot: the game's start returned\n");
  std::fflush(stdout);
  lua_close(L);
  if (lua) zip_close(lua);
  if (logic) zip_close(logic);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_lua_boot DATA_DIR/\n");
    return 2;
  }
  return Bare(argv[1]);
}
