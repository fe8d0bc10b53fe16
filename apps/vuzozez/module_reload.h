#pragma once
// Runs an edited script again in the live Lua runtime in place of what it defined before.
// A table that the script replaces (a global, or the module `require` returned) keeps its
// identity: the script's functions replace their old versions in it, new members are added,
// and what another file put there (a hook, a tunable) stays. The new functions see the old
// table through their upvalues. A file-level local holding other state starts afresh.
#include <string>

struct lua_State;

namespace vuz {

// The compiled chunk is on top of the stack and is popped. `module` is the script's name as
// `require` knows it ("Logic/PlayField"). Empty on success, otherwise the error.
std::string RerunModule(lua_State* L, const std::string& module);

// Whether a function whose chunk is named `source` ("@Logic/PlayField",
// "@/home/me/content/lua/Logic/PlayField.lua") comes from the script `module`.
bool SourceIsModule(const std::string& source, const std::string& module);

}  // namespace vuz
