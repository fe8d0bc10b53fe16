// The baseline of bench_boot: a bare program that creates a LuaJIT state and runs the sample
// scripts out of the installed script bundles through libzip (Main, Version.GetVersion,
// Logic/Game, Game.OnInitOK), printing the same "I Game.OnInitOK" line. Argument: the data
// directory.
#include <zip.h>

#include <cstdio>
#include <lua.hpp>
#include <string>

namespace {

std::string Entry(const std::string& bundle, const std::string& name) {
  int error = 0;
  zip_t* z = zip_open(bundle.c_str(), ZIP_RDONLY, &error);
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
  zip_close(z);
  return bytes;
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
  // The two host names the sample scripts use.
  luaL_dostring(L, "Harnwick = { Util = {} } UpdateBeat = { Add = function() end }");
  lua_getglobal(L, "Harnwick");
  lua_getfield(L, -1, "Util");
  lua_pushcfunction(L, Log);
  lua_setfield(L, -2, "Log");
  lua_pop(L, 2);
  const std::string lua = data + "lua/lua.zbund", logic = data + "lua/lua_logic.zbund";
  bool ok = Run(L, Entry(lua, "assets/Main.lua.bytes"), "Main") && Run(L, "Main()", "call") &&
            Run(L, Entry(lua, "assets/Version.lua.bytes"), "Version") &&
            Run(L, "assert(Version.GetVersion() >= 3)", "call") &&
            Run(L, Entry(logic, "assets/Game.lua.bytes"), "Logic/Game") &&
            Run(L, "Game.OnInitOK()", "call");
  lua_close(L);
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
