#pragma once
// The file list "files.txt": one "relative/path|md5" line per file of the content. Every path
// must stay inside the data directory; a list that breaks this is refused as a whole, with the
// number of the offending line, before anything is written. A malformed digest concerns only
// its own line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vuz {

class FileListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FileListEntry {
  std::string path;  // relative, "/" between folders
  std::string md5;   // 32 lowercase hexadecimal digits, or empty
  int line = 0;      // 1-based, for messages
  // Update lists: why this line's file cannot be updated ("files.txt line N: ..."); empty
  // when it can.
  std::string problem;
};

class FileList {
 public:
  // Shipped: every line names a file (a blank line is an error) and a "\r" before the line end
  // is dropped; the digest is never read (extraction copies without it), so only a
  // well-formed one is kept. Update: blank lines are skipped, fields are trimmed of white space,
  // and a line without a well-formed digest gets a `problem` instead of refusing the list.
  enum class Mode { Shipped, Update };

  // Bounds of one path: its whole length and the length of each folder or file name, in bytes.
  static constexpr size_t kMaxPathBytes = 1024;
  static constexpr size_t kMaxElementBytes = 255;
  // Paths and fields quoted in messages are cut to this many bytes.
  static constexpr size_t kMaxQuotedBytes = 200;
  // `text` for a log line: cut to kMaxQuotedBytes, saying how long it was.
  static std::string ForLog(std::string_view text);

  // Throws FileListError "files.txt line N: ..." for the first line with a bad path, and
  // "files.txt: more than N files" for a list of more than `maxEntries` files.
  static std::vector<FileListEntry> Parse(std::string_view text, Mode mode,
                                          size_t maxEntries = SIZE_MAX);

  // Why `path` may not be used as a relative path inside the data directory; none when it may.
  static std::optional<std::string> PathProblem(std::string_view path);

  // `dataDir` + `relative`, once the folders that already exist on the way (symbolic links
  // included) are seen to stay inside `dataDir`. Throws FileListError otherwise.
  static std::string TargetIn(const std::string& dataDir, const std::string& relative);

  static bool IsDigest(std::string_view text);
};

}  // namespace vuz
