#pragma once
// What game scripts may reach of the standard libraries: the libraries a game needs, not
// the process. Applied to every state when it is made:
// - ffi only when allowed (settings.json "scriptFfi": true): a pointer poke ends the process;
// - load, loadstring, loadfile and dofile take text chunks only (LuaJIT does not verify
//   bytecode: a damaged string.dump result crashes or hangs it);
// - debug keeps traceback and getinfo: the rest can wipe the registry or set hooks that
//   break every later callback; traceback gives any error value as located text;
// - no os.execute, io.popen; os.exit ends the process through ProcessExit (host threads
//   stopped first, the code kept).
#include <lua.hpp>

namespace lua {

class Sandbox {
 public:
  // Process-wide, read when a state is made.
  static void AllowFfi(bool allowed);
  static bool FfiAllowed();
  static void Apply(lua_State* L);
};

}  // namespace lua
