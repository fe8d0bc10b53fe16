/*
 * Sorts a URL by its prefix, ignoring case, and cuts local ones into a path and an entry name.
 * Anything it cannot use becomes Unsupported with the reason in `problem`, so callers need only
 * look at `kind`.
 */
#include "engine/web/web_url.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  // std::equal reads as many characters of `s` as the prefix has, so a shorter `s` must stop here.
  if (s.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// "file://localhost/x" and "file:///x" both name "/x".
std::string FilePath(std::string rest) {
  // The slash stays, as it begins the path. Any other host name is left in place as part of the
  // path.
  if (StartsWithNoCase(rest, "localhost/")) rest.erase(0, std::string_view("localhost").size());
  return rest;
}

WebUrl Unsupported(const std::string& url, std::string why) {
  WebUrl u;
  u.text = url;
  u.problem = std::move(why);
  return u;
}

}  // namespace

WebUrl WebUrl::Parse(const std::string& url) {
  constexpr std::string_view kFile = "file://";
  constexpr std::string_view kJar = "jar:file://";
  WebUrl u;
  u.text = url;
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
    u.kind = UrlKind::Http;
    return u;
  }
  if (StartsWithNoCase(url, kJar)) {
    std::string rest = url.substr(kJar.size());
    size_t bang = rest.find("!/");
    if (bang == std::string::npos) return Unsupported(url, "no \"!/\" between archive and entry");
    u.kind = UrlKind::ArchiveEntry;
    u.path = FilePath(rest.substr(0, bang));
    u.entry = rest.substr(bang + 2);
    if (u.path.empty() || u.entry.empty()) return Unsupported(url, "empty archive or entry name");
    return u;
  }
  if (StartsWithNoCase(url, kFile)) {
    u.kind = UrlKind::File;
    u.path = FilePath(url.substr(kFile.size()));
    if (u.path.empty()) return Unsupported(url, "empty file path");
    return u;
  }
  return Unsupported(url, "unsupported URL scheme");
}

}  // namespace engine
