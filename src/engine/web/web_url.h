#pragma once
// What a request URL names: a remote HTTP(S) resource, a local file ("file://PATH") or an entry
// of a zip archive such as the application package ("jar:file://ARCHIVE!/ENTRY").
#include <string>

namespace engine {

enum class UrlKind { Http, File, ArchiveEntry, Unsupported };

struct WebUrl {
  UrlKind kind = UrlKind::Unsupported;
  std::string text;     // the URL as given
  std::string path;     // File: the file; ArchiveEntry: the archive
  std::string entry;    // ArchiveEntry: the entry name inside the archive
  std::string problem;  // Unsupported: why

  // Paths are taken literally (no percent-decoding): the engine builds these URLs by joining
  // plain paths, so a "%" in a folder name must stay a "%".
  static WebUrl Parse(const std::string& url);
};

}  // namespace engine
