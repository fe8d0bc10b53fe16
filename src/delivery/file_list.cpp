/*
 * Turns the text of a file list into entries and decides which path on disk a listed file may be
 * written to. Parse splits the text into lines and refuses the whole list at the first path
 * PathProblem objects to; a malformed digest does not make it throw. TargetIn applies the same
 * textual test and then looks at the disk, since a symbolic link cannot be seen in the text. No
 * state is kept between calls.
 */
#include "delivery/file_list.h"

#include <sys/stat.h>

#include <filesystem>

namespace vuz {
namespace {

namespace fs = std::filesystem;

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

FileListError LineError(int line, const std::string& why) {
  return FileListError("files.txt line " + std::to_string(line) + ": " + why);
}

// Appended, not "\"" + std::string(s): GCC 12 at -O3 wrongly warns (-Wrestrict) on that form.
// Cut, so that a server's megabyte of path makes one short log line.
std::string Quoted(std::string_view s) {
  std::string quoted = "\"";
  quoted.append(s.substr(0, FileList::kMaxQuotedBytes)).append("\"");
  if (s.size() > FileList::kMaxQuotedBytes)
    quoted.append("... (").append(std::to_string(s.size())).append(" bytes)");
  return quoted;
}

// Whether `dataDir`/`relative` is inside `dataDir` once every link on the way is followed.
bool ResolvesInside(const std::string& dataDir, const std::string& relative) {
  // weakly_canonical resolves the part of a path that exists and keeps the rest, so a target not
  // yet written can be judged. The data directory is resolved too, because it may itself lie
  // behind a link.
  std::error_code ec;
  fs::path root = fs::weakly_canonical(dataDir, ec);
  if (ec) throw FileListError("cannot resolve " + dataDir + ": " + ec.message());
  fs::path target = fs::weakly_canonical(fs::path(dataDir) / relative, ec);
  if (ec) throw FileListError("cannot resolve " + dataDir + relative + ": " + ec.message());
  // Compared by path elements, so that "/data/vuzozez2" does not count as inside "/data/vuzozez".
  auto r = root.begin(), t = target.begin();
  // A root ending in "/" has an empty last element, which ends the comparison instead of being
  // matched. The target must then still have an element left, so the data directory itself does
  // not count as inside.
  for (; r != root.end() && !r->empty(); ++r, ++t)
    if (t == target.end() || *r != *t) break;
  return (r == root.end() || r->empty()) && t != target.end();
}

}  // namespace

std::string FileList::ForLog(std::string_view text) {
  std::string cut(text.substr(0, kMaxQuotedBytes));
  if (text.size() > kMaxQuotedBytes)
    cut.append("... (").append(std::to_string(text.size())).append(" bytes)");
  return cut;
}

bool FileList::IsDigest(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Judges the text alone, without the disk. The result is a phrase without the path; Parse and
// TargetIn add the quoted path to it.
std::optional<std::string> FileList::PathProblem(std::string_view path) {
  if (path.empty()) return "no path";
  if (path.size() > kMaxPathBytes)
    return "a path of " + std::to_string(path.size()) + " bytes (at most " +
           std::to_string(kMaxPathBytes) + ")";
  // C file calls stop at a NUL, so the name opened would be shorter than the one checked.
  if (path.find('\0') != std::string_view::npos) return "a NUL byte in the path";
  if (path.find('\\') != std::string_view::npos) return "a \"\\\" in the path";
  if (path.front() == '/') return "an absolute path";
  if (path.size() >= 2 && path[1] == ':') return "a path with a drive letter";
  size_t start = 0;
  for (;;) {
    size_t end = path.find('/', start);
    std::string_view seg =
        path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    // "a/" leaves an empty last piece with no "/" after it and is reported as a folder; in "a//b"
    // the empty piece is followed by another "/".
    if (seg.empty())
      return end == std::string_view::npos ? "a folder, not a file" : "an empty folder name";
    if (seg.size() > kMaxElementBytes)
      return "a name of " + std::to_string(seg.size()) + " bytes in the path (at most " +
             std::to_string(kMaxElementBytes) + ")";
    if (seg == "..") return "a \"..\" step";
    if (seg == ".") return "a \".\" step";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<FileListEntry> FileList::Parse(std::string_view text, Mode mode, size_t maxEntries) {
  std::vector<FileListEntry> out;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    ++number;
    if (mode == Mode::Shipped && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (mode == Mode::Update && Trim(line).empty()) continue;
    // Only shipped lists get here with an empty line. The "\r" is already gone, so a bare "\r\n"
    // counts as blank too.
    if (line.empty()) throw LineError(number, "a blank line");

    size_t bar = line.find('|');
    std::string_view path = line.substr(0, bar);
    std::string_view rest =
        bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
    // Fields after a second "|" are ignored: "a.lua|X|9" gives the path "a.lua" and the digest
    // field "X". Without a "|" the whole line is the path and the digest field is empty.
    std::string_view md5 = rest.substr(0, rest.find('|'));
    if (mode == Mode::Update) {
      path = Trim(path);
      md5 = Trim(md5);
    }
    if (auto why = PathProblem(path)) throw LineError(number, *why + " (" + Quoted(path) + ")");
    // Tested before the entry is added, so a list of exactly `maxEntries` files passes. Skipped
    // blank lines do not count.
    if (out.size() == maxEntries)
      throw FileListError("files.txt: more than " + std::to_string(maxEntries) + " files");
    FileListEntry entry{std::string(path), "", number, ""};
    if (IsDigest(md5)) {
      entry.md5 = md5;
    } else if (mode == Mode::Update) {
      entry.problem = LineError(number, "no MD5 digest of 32 lowercase hexadecimal digits (" +
                                            Quoted(md5) + ")")
                          .what();
    }
    out.push_back(std::move(entry));
  }
  return out;
}

std::string FileList::TargetIn(const std::string& dataDir, const std::string& relative) {
  if (auto why = PathProblem(relative))
    throw FileListError(*why + " (" + Quoted(relative) + ") is not a file inside " + dataDir);
  // With no "..", "." or absolute step, only a symbolic link on the way can lead outside: look
  // at the steps that exist (a few lstat calls per file) and resolve the whole path only when
  // one of them is a link.
  std::string at = dataDir;
  if (!at.empty() && at.back() != '/') at += '/';
  bool link = false;
  for (size_t start = 0; !link;) {
    size_t end = relative.find('/', start);
    at.append(relative, start, end == std::string::npos ? std::string::npos : end - start);
    struct stat st;
    // lstat, because stat would follow a link and never report one. The last name is examined too,
    // so an existing file that is itself a link gets resolved.
    if (lstat(at.c_str(), &st) != 0) break;  // missing: nothing below it exists yet
    link = S_ISLNK(st.st_mode);
    if (end == std::string::npos) break;
    at += '/';
    start = end + 1;
  }
  if (link && !ResolvesInside(dataDir, relative))
    throw FileListError(Quoted(relative) + " leads outside " + dataDir);
  // Joined without a separator, so `dataDir` must end in "/".
  return dataDir + relative;
}

}  // namespace vuz
