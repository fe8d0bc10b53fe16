/*
 * Parses http and https URLs down to scheme, host and port, and decides from two parsed URLs
 * whether a redirect may be followed, so a URL the parser rejects can be neither end of one.
 */
#include "engine/web/web_origin.h"

#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<WebOrigin> WebOrigin::Of(const std::string& url) {
  size_t colon = url.find("://");
  if (colon == std::string::npos) return std::nullopt;
  WebOrigin o;
  o.scheme = Lower(url.substr(0, colon));
  if (o.scheme != "http" && o.scheme != "https") return std::nullopt;
  size_t start = colon + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? url.npos : end - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string port;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    o.host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      port = authority.substr(close + 2);
    }
  } else {
    size_t c = authority.find(':');
    o.host = authority.substr(0, c);
    if (c != std::string::npos) port = authority.substr(c + 1);
  }
  if (o.host.empty()) return std::nullopt;
  o.host = Lower(o.host);
  if (port.empty()) {
    o.port = o.scheme == "https" ? 443 : 80;
  } else {
    // At most five digits reach std::stoi, so it can't throw; "99999" still passes here and fails
    // the range check below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    o.port = std::stoi(port);
    if (o.port < 1 || o.port > 65535) return std::nullopt;
  }
  return o;
}

bool WebOrigin::MayRedirect(const std::string& from, const std::string& to) {
  auto a = Of(from), b = Of(to);
  if (!a || !b || a->host != b->host) return false;
  if (a->scheme == b->scheme) return a->port == b->port;
  // Ports aren't compared on this upgrade, since the defaults 80 and 443 differ anyway.
  return a->scheme == "http" && b->scheme == "https";
}

}  // namespace engine
