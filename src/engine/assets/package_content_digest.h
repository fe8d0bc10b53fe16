#pragma once
// The digest of an application package's content: SHA-256 (lower-case hexadecimal) over every
// file of the package folder in path order, each as its relative path, its size and its bytes;
// for a package given as one archive file, over that file the same way. Replays name the package
// they were made for by it.
#include <optional>
#include <string>

namespace engine {

// Nothing (with `error` set) when a file of the package cannot be read.
std::optional<std::string> PackageContentDigest(const std::string& packagePath,
                                                std::string* error = nullptr);

}  // namespace engine
