#pragma once
// The all-or-nothing step of an update. Every new file is first downloaded and checked into
// the staging folder inside the data folder. The switch then flushes each staged file and
// folder to disk, writes the list of moves as a journal (durably), moves the files into place
// with the file list last, and removes the staging folder and then the journal. A start that
// finds a journal completes the moves before anything reads the data folder, so the data folder
// holds either the old set or the new one, and its "files.txt" names that set.
#include <string>
#include <vector>

namespace vuz {

class UpdateSwitch {
 public:
  // `dataDir` ends in "/"; so do the folders returned.
  static std::string StagingDir(const std::string& dataDir);
  static std::string JournalPath(const std::string& dataDir);

  // Switches the staged files named by `relative` (paths inside the data folder; the staged
  // "files.txt" is moved last and need not be named). False with `error` when a step fails;
  // once the journal is written a failure leaves it for the next start to complete.
  static bool Commit(const std::string& dataDir, const std::vector<std::string>& relative,
                     std::string* error);
  // Completes the switch that the journal describes (a no-op without a journal). False with
  // `error` when the journal is damaged or a move fails.
  static bool Complete(const std::string& dataDir, std::string* error);
  // Removes the staging folder of an update that did not reach its switch.
  static void DiscardStaging(const std::string& dataDir);
};

}  // namespace vuz
