#pragma once
// The origin (scheme, host, port) of an http:// or https:// URL, and which redirects a
// transfer may follow: to the same origin, or from http to https on the same host. A server
// can then not send the game to another host.
#include <optional>
#include <string>

namespace engine {

struct WebOrigin {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // lower case, without brackets for IPv6
  int port = 0;        // the scheme's default when the URL gives none

  static std::optional<WebOrigin> Of(const std::string& url);
  // Whether a transfer of `from` may follow a redirect to `to`.
  static bool MayRedirect(const std::string& from, const std::string& to);
};

}  // namespace engine
