#include "delivery/leftover_sweep.h"

#include <filesystem>
#include <vector>

#include "delivery/temporary_names.h"
#include "delivery/update_switch.h"
#include "engine/log/log.h"

namespace vuz {
namespace {
namespace fs = std::filesystem;
}  // namespace

LeftoverSweep::Result LeftoverSweep::Run(const std::string& dataDir) {
  Result result;
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) return result;

  if (fs::exists(UpdateSwitch::JournalPath(dataDir), ec)) {
    std::string error;
    if (UpdateSwitch::Complete(dataDir, &error)) {
      result.completedSwitch = true;
      engine::Log::Warning("completed the update switch that a stop interrupted in " + dataDir);
    } else {
      result.damaged = true;
      engine::Log::Error("cannot complete the interrupted update switch: " + error);
    }
  }

  // Collected first: removing while iterating would disturb the walk. Links are not followed,
  // so nothing outside the data folder is touched.
  std::vector<fs::path> found;
  for (auto it = fs::recursive_directory_iterator(dataDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!TemporaryNames::IsTemporary(it->path().filename().string())) continue;
    // A journal that could not be completed stays, for the next start and for whoever looks.
    if (result.damaged && it->path() == fs::path(UpdateSwitch::JournalPath(dataDir))) continue;
    found.push_back(it->path());
    if (it->is_directory(ec) && !it->is_symlink(ec)) it.disable_recursion_pending();
  }
  for (const fs::path& p : found) {
    std::error_code rm;
    if (fs::remove_all(p, rm) > 0) ++result.removed;
    if (rm) engine::Log::Warning("cannot remove " + p.string() + ": " + rm.message());
  }
  if (result.removed > 0)
    engine::Log::Info("removed " + std::to_string(result.removed) +
                      " temporary files an interrupted update or extraction left in " + dataDir);
  return result;
}

}  // namespace vuz
