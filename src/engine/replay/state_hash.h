#pragma once
// A hash of the scene, for finding the frame where two runs of the same input part: every
// active object's name and world placement, the velocities of its bodies, and the values the
// game's scripts chose to add (by name; the latest value of a name counts).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

class Engine;

class StateHash {
 public:
  static uint64_t Of(Engine& engine);
  // Sets the script value `name` to `value` in the current engine's hash; false (nothing
  // kept) when `name` is new and kMaxValues names are kept already.
  static bool Add(const std::string& name, const std::string& value);
  static void Remove(const std::string& name);
  static constexpr size_t kMaxValues = 4096;
  static std::string Hex(uint64_t hash);
};

// The script values of one engine (an engine service).
struct StateHashValues {
  std::map<std::string, std::string> values;
};

}  // namespace engine
