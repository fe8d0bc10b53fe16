/*
 * Moves an unusable store file out of the way under a time-stamped free name, taking its journal
 * files along, and creates parent folders for a new one. Failures come back as text in error, not
 * as exceptions from the file calls.
 */
#include "engine/platform/store_file.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite keeps uncommitted or unmerged pages in these; they belong with the main file.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

bool StoreFile::Exists(const std::string& path) {
  std::error_code ec;
  // Looks at the link itself, so a dangling link counts as existing and its name as taken.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

std::string StoreFile::AsideName(const std::string& path) {
  std::string base = path + ".damaged-" + UtcStamp();
  std::string name = base;
  // The first clash gives "-2", the next "-3".
  for (int n = 2; Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::string StoreFile::MoveAside(const std::string& path, std::string& error) {
  std::string aside = AsideName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  for (const char* suffix : kJournalSuffixes) {
    std::string journal = path + suffix;
    if (!Exists(journal)) continue;
    // The suffix goes after the new name because SQLite finds a journal by the name of its main
    // file.
    fs::rename(journal, aside + suffix, ec);
    // A journal left behind would be replayed into a fresh store, so that counts as failure.
    if (ec) {
      error = "cannot move " + journal + ": " + ec.message();
      return "";
    }
  }
  return aside;
}

bool StoreFile::MakeParentFolders(const std::string& path, std::string& error) {
  fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent, so there is nothing to create.
  if (parent.empty()) return true;
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
