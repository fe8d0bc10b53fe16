#pragma once
// Live reload of the game's scripts on the desktop: watches a content folder's lua/ scripts
// and re-runs a changed one in the live runtime (module_reload.h: tables keep their identity
// and state). A script that does not compile is logged with its file, line and message, and
// the old code goes on running. After a reload the installed copy of the script's bundle (in
// the game's data folder) gets the scripts reloaded in this run, and the data folder counts
// as changed: the next start installs the package's content again.
#include <filesystem>
#include <map>
#include <string>

namespace vuz {

class LiveReload {
 public:
  // `contentDir` is the sources folder (the one holding lua/).
  explicit LiveReload(std::filesystem::path contentDir);

  // At most a few times a second: re-runs the scripts changed since the last look.
  void Poll(double wallSeconds);
  // F5: re-runs every script that changed since it was last run (all of them if none did).
  void ReloadNow();

  int Reloaded() const { return reloaded_; }

 private:
  struct Seen {
    std::filesystem::file_time_type time;
    std::string text;
  };
  void Scan();
  bool Reload(const std::filesystem::path& file, const std::string& text);
  void RebuildInstalledBundle(const std::string& folder);

  std::filesystem::path root_;
  std::map<std::string, Seen> seen_;
  std::map<std::string, std::string> reloadedText_;  // scripts reloaded in this run
  double nextPoll_ = 0;
  int reloaded_ = 0;
  bool initialised_ = false;
};

}  // namespace vuz
