#pragma once
// A whole file's bytes in one read. Copying through a stream iterator costs a call per byte:
// milliseconds for a clip of a few hundred KiB, and a sizeable share of the start for the
// package's small text files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The bytes of the regular file at `path`, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace engine
