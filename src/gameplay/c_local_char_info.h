#pragma once
// One card of the card list: its number and the name its widget object gets.
#include <cstdint>
#include <string>

namespace vuz {

struct CLocalCharInfo {
  int32_t ID = 0;
  std::string Name;
};

}  // namespace vuz
