#pragma once
// The digest of an application package's content: SHA-256 (lower-case hexadecimal) over every
// file of the package folder in path order, each as its relative path, its size and its bytes;
// for a package given as one archive file, over that file the same way. Replays name the package
// they were made for by it: unlike the packer's content digest (Package::ContentDigest, the
// digest of the shipped file list, which decides a reinstall), it also covers the settings,
// the first scene and the built-in resources, which a replay depends on as much.
#include <optional>
#include <string>

namespace engine {

// Nothing (with `error` set) when a file of the package cannot be read.
std::optional<std::string> PackageFilesDigest(const std::string& packagePath,
                                                std::string* error = nullptr);

}  // namespace engine
