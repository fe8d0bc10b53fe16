#include "delivery/temporary_names.h"

#include "engine/web/partial_file.h"

namespace vuz {

bool TemporaryNames::IsTemporary(std::string_view name) {
  if (name == kStagingFolder || name == kJournal) return true;
  if (name.ends_with(kUnverifiedSuffix) || name.ends_with(kReplacingSuffix)) return true;
  // "<target>.part-XXXXXX": mkstemp's six characters after the marker.
  std::string_view marker = engine::PartialFile::kMarker;
  size_t at = name.rfind(marker);
  return at != std::string_view::npos && at > 0 && name.size() - at == marker.size() + 6;
}

}  // namespace vuz
