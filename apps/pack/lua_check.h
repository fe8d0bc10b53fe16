#pragma once
// Compiles a script without running it, so that a syntax error stops the pack instead of the
// game.
#include <string>

namespace vuz::pack {

// Throws PackError("<shownName>", "line N: reason") when the script does not compile.
void CheckLuaScript(const std::string& text, const std::string& chunkName,
                    const std::string& shownName);

}  // namespace vuz::pack
