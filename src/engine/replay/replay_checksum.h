#pragma once
// CRC-32 (the zip and PNG polynomial), continued from `previous`; the replay file chains it
// from line to line, so a changed, lost or moved line is found at that line.
#include <cstdint>
#include <string_view>

namespace engine {

uint32_t ReplayChecksum(std::string_view bytes, uint32_t previous);

}  // namespace engine
