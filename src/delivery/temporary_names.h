#pragma once
// Every name under which the delivery writes something that is not (yet) content: the
// staging folder of an update, its journal, downloads not yet checked, partial downloads and
// files being replaced. Defined here once, so that the start-up sweep knows each of them.
#include <string>
#include <string_view>

namespace vuz {

struct TemporaryNames {
  // In the data folder: the files of an update until they are switched into place.
  static constexpr const char* kStagingFolder = ".update-staging";
  // In the data folder: the moves of a switch in progress.
  static constexpr const char* kJournal = ".update-journal";
  // Beside a download's target: the whole body, before its digest is checked.
  static constexpr const char* kUnverifiedSuffix = ".unverified";
  // Beside a file replaced durably: its new content before the rename.
  static constexpr const char* kReplacingSuffix = ".new";

  // Whether a file of this name is one of the above, or a partial download (the download's
  // own marker and six random characters).
  static bool IsTemporary(std::string_view fileName);
};

}  // namespace vuz
