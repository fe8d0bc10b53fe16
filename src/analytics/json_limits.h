#pragma once
// How deep and how large a script's JSON may grow: the depth of Lua tables taken as JSON (64),
// and a bound on its values, so that parsing a wall of brackets or adding an object to itself
// again and again (each Add copies) ends in a clear error, not a stack overflow or memory
// exhaustion.
#include <cstddef>

#include <nlohmann/json.hpp>

namespace vuz {

inline constexpr int kMaxJsonDepth = 64;
inline constexpr size_t kMaxJsonValues = size_t(1) << 20;

// Throws std::invalid_argument when `v`, placed `depth` levels down, goes deeper than
// kMaxJsonDepth or holds more than kMaxJsonValues values. Iterative: any input is safe.
void CheckJsonLimits(const nlohmann::ordered_json& v, int depth = 0);

}  // namespace vuz
