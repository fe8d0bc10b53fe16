#pragma once
// Writes the manifest bundle "StreamingAssets" once every bundle's dependencies are known to
// exist and to form no cycle.
#include <filesystem>
#include <vector>

#include "content_bundles.h"

namespace vuz::pack {

// `bundles` already written below `shipped`; their hashes are the MD5 of their bytes.
// Throws PackError naming the declaring file for a missing dependency or a cycle.
void WriteManifest(std::vector<BundleSource> bundles, const std::filesystem::path& shipped);

}  // namespace vuz::pack
