/*
 * Reads a whole file by opening it at its end, taking that position as the size, then rewinding.
 */
#include "engine/platform/file_bytes.h"

#include <fstream>

namespace engine {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0 || !in.seekg(0)) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // Fewer bytes than measured fail the read, so no partial result is returned.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return bytes;
}

}  // namespace engine
