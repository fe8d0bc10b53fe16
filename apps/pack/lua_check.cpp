#include "lua_check.h"

#include <lua.hpp>
#include <memory>
#include <regex>

#include "pack_error.h"

namespace vuz::pack {

void CheckLuaScript(const std::string& text, const std::string& chunkName,
                    const std::string& shownName) {
  std::unique_ptr<lua_State, void (*)(lua_State*)> L(luaL_newstate(), lua_close);
  if (!L) throw PackError(shownName, "no memory for a Lua state");
  // The "@" marks the chunk name as a file name, so Lua's messages start with the plain name
  // instead of [string "..."].
  if (luaL_loadbuffer(L.get(), text.data(), text.size(), ("@" + chunkName).c_str()) == 0) return;
  std::string message = lua_tostring(L.get(), -1) ? lua_tostring(L.get(), -1) : "does not compile";
  // Lua says "<chunk>:<line>: <reason>".
  std::smatch m;
  static const std::regex kWhere(R"(^.*?:(\d+): (.*)$)");
  if (std::regex_match(message, m, kWhere))
    throw PackError(shownName, "line " + m[1].str() + ": " + m[2].str());
  throw PackError(shownName, message);
}

}  // namespace vuz::pack
