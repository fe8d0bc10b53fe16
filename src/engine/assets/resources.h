#pragma once
// Built-in resources: files below the package's resources folder, loaded by path and class,
// either from a folder on disk or from a folder inside the package archive (the phone form,
// read without extracting it). The path may leave out the extension: "Prefabs/Loading" finds
// "Prefabs/Loading.json" as a template. A resource is loaded once and kept until the root
// changes. Main thread only.
#include <string>

#include "engine/assets/asset.h"

namespace engine {

class Resources {
 public:
  // Destroys what was loaded from the previous root.
  static void SetRoot(const std::string& folder);
  // The entries below `folder` of the zip archive at `archive`; false (with `error` set, and
  // no root at all) when it cannot be opened.
  static bool SetArchiveRoot(const std::string& archive, const std::string& folder,
                             std::string* error = nullptr);
  // The folder, or "<archive>!/<folder>".
  static const std::string& Root();
  // nullptr, with one log line, when there is no such resource or it is damaged.
  static Asset* Load(const std::string& path, AssetClass cls);
  template <class T>
  static T* Load(const std::string& path, AssetClass cls) {
    return dynamic_cast<T*>(Load(path, cls));
  }
  // Destroys the assets left behind by bundles unloaded without their assets; returns how many.
  static size_t UnloadUnusedAssets();
};

}  // namespace engine
