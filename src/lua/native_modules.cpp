/*
 * Keeps a name-to-opener map filled by registration, and falls back to the process's dynamic
 * symbols for names not in it.
 */
#include "lua/native_modules.h"

#include <dlfcn.h>

#include <map>
#include <string>

namespace lua {
namespace {

// Built on first use and never destroyed, so registering from static initialisers works in
// whatever order they run.
std::map<std::string, lua_CFunction, std::less<>>& Openers() {
  static auto* m = new std::map<std::string, lua_CFunction, std::less<>>();
  return *m;
}

}  // namespace

bool RegisterOpener(std::string_view openerName, lua_CFunction opener) {
  Openers()[std::string(openerName)] = opener;
  return true;
}

lua_CFunction FindOpener(std::string_view openerName) {
  auto it = Openers().find(openerName);
  if (it != Openers().end()) return it->second;
  // A module the program exports some other way.
  return reinterpret_cast<lua_CFunction>(dlsym(RTLD_DEFAULT, std::string(openerName).c_str()));
}

}  // namespace lua
