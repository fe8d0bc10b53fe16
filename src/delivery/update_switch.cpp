/*
 * Puts a staged set of files into the live data folder through a journal on disk. Commit flushes
 * the set, writes the journal and hands over to Complete, which reads the moves back from disk, so
 * a first run and a replay after a crash take the same path. files.txt must already be staged when
 * Commit is called.
 */
#include "delivery/update_switch.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "delivery/durable_file.h"
#include "delivery/file_list.h"
#include "delivery/temporary_names.h"
#include "delivery/test_exit_point.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

// Compared whole on reading, so after a change to this text journals already on disk are refused.
constexpr const char* kJournalHeader = "vuzozez update journal 1";
constexpr const char* kJournalEnd = "end";
constexpr const char* kFileList = "files.txt";

std::string Folder(const std::string& file) {
  return fs::path(file).parent_path().string();
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The journal's moves, in order; none when it is damaged (`error` says how).
bool ReadJournal(const std::string& path, std::vector<std::string>& moves, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + path);
  std::string line;
  if (!std::getline(in, line) || line != kJournalHeader)
    return Fail(error, path + " does not start as a journal");
  bool ended = false;
  while (std::getline(in, line)) {
    if (line == kJournalEnd) {
      ended = true;
      break;
    }
    // Written by us, but a damaged one must still not move anything out of the data folder.
    if (auto why = FileList::PathProblem(line))
      return Fail(error, path + ": " + *why + " in a move");
    moves.push_back(line);
  }
  // The end mark shows that the journal was written to its end, and files.txt must be the last
  // move. A journal with no moves is refused too.
  if (!ended || moves.empty() || moves.back() != kFileList)
    return Fail(error, path + " is cut short");
  return true;
}

}  // namespace

std::string UpdateSwitch::StagingDir(const std::string& dataDir) {
  return dataDir + TemporaryNames::kStagingFolder + "/";
}

std::string UpdateSwitch::JournalPath(const std::string& dataDir) {
  return dataDir + TemporaryNames::kJournal;
}

bool UpdateSwitch::Commit(const std::string& dataDir, const std::vector<std::string>& relative,
                          std::string* error) {
  const std::string staging = StagingDir(dataDir);
  std::vector<std::string> moves;
  // A files.txt named by the caller is dropped here and added once at the end: {files.txt, a.lua}
  // becomes a.lua, files.txt.
  for (const std::string& r : relative)
    if (r != kFileList) moves.push_back(r);
  moves.push_back(kFileList);

  // Content first, then the entries of every folder that holds it: only then can the journal
  // promise that the staged set survives a power cut.
  std::set<std::string> folders = {dataDir};
  for (const std::string& r : moves) {
    std::string staged = staging + r;
    if (!SyncToDisk(staged, error)) return false;
    // Climbs from the file's folder up to the staging folder itself. With staging /d/s/, the file
    // /d/s/a/b.lua adds /d/s/a and /d/s; /d is shorter than the limit and stops the climb.
    for (fs::path f = fs::path(staged).parent_path(); f.string().size() >= staging.size() - 1;
         f = f.parent_path())
      folders.insert(f.string());
  }
  for (const std::string& f : folders)
    if (!SyncToDisk(f, error)) return false;
  TestExitPoint::Reached("staged");

  std::string journal = std::string(kJournalHeader) + "\n";
  for (const std::string& r : moves) journal += r + "\n";
  journal += std::string(kJournalEnd) + "\n";
  // Up to here a failure leaves the live files untouched; from here on Complete moves them, now or
  // at a later call.
  if (!ReplaceFileDurably(JournalPath(dataDir), journal, error)) return false;
  TestExitPoint::Reached("journal-written");
  return Complete(dataDir, error);
}

bool UpdateSwitch::Complete(const std::string& dataDir, std::string* error) {
  const std::string journal = JournalPath(dataDir);
  std::error_code ec;
  if (!fs::exists(journal, ec)) return true;
  std::vector<std::string> moves;
  if (!ReadJournal(journal, moves, error)) return false;

  const std::string staging = StagingDir(dataDir);
  for (size_t i = 0; i < moves.size(); ++i) {
    const std::string staged = staging + moves[i];
    std::string target;
    try {
      target = FileList::TargetIn(dataDir, moves[i]);
    } catch (const FileListError& e) {
      return Fail(error, journal + ": " + e.what());
    }
    // Moved already by the run that was cut off: replaying the journal goes on from there.
    if (fs::exists(staged, ec)) {
      fs::create_directories(Folder(target), ec);
      if (ec) return Fail(error, "cannot create the folder of " + target + ": " + ec.message());
      // rename replaces an existing target in one step, so a reader finds the old file or the new
      // one, not a partial one.
      if (std::rename(staged.c_str(), target.c_str()) != 0)
        return Fail(error, "cannot move " + staged + " to " + target);
      if (!SyncToDisk(Folder(target), error)) return false;
    }
    TestExitPoint::Reached("moved:" + moves[i]);
  }

  // The staging folder goes before the journal: a crash between the two leaves a replay that finds
  // nothing to move and only cleans up.
  fs::remove_all(fs::path(staging), ec);
  if (ec) return Fail(error, "cannot remove " + staging + ": " + ec.message());
  TestExitPoint::Reached("staging-removed");
  if (!SyncToDisk(dataDir, error)) return false;
  fs::remove(journal, ec);
  if (ec) return Fail(error, "cannot remove " + journal + ": " + ec.message());
  return SyncToDisk(dataDir, error);
}

// Errors are ignored. Must not run while a journal stands: Complete takes a missing staged file
// for one already moved.
void UpdateSwitch::DiscardStaging(const std::string& dataDir) {
  std::error_code ec;
  fs::remove_all(fs::path(StagingDir(dataDir)), ec);
}

}  // namespace vuz
