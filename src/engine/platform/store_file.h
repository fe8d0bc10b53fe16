#pragma once
// File moves for the settings store: a damaged store is renamed aside, with the journal
// files beside it, so that nothing is ever deleted.
#include <string>

namespace engine {

class StoreFile {
 public:
  // "<path>.damaged-<UTC timestamp>", numbered when that name is taken.
  static std::string AsideName(const std::string& path);
  // Renames the store and its journals; returns the new name of the store, empty on failure
  // with the cause in `error`.
  static std::string MoveAside(const std::string& path, std::string& error);
  static bool Exists(const std::string& path);
  // Creates the folders above `path`; false with the cause in `error` when that fails.
  static bool MakeParentFolders(const std::string& path, std::string& error);
};

}  // namespace engine
