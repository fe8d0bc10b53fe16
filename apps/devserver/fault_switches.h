#pragma once
// Failure modes the update server can be told to show, for every file or for one named file,
// so that clients can be tested against missing files, cut bodies, unknown sizes and slow links.
#include <cstddef>
#include <string>

namespace CLI {
class App;
}

namespace devserver {

struct FaultSwitches {
  bool notFound = false;  // answer 404
  bool cutShort = false;  // announce the full Content-Length, close after half the body
  bool noSize = false;    // chunked, no Content-Length
  int delayMs = 0;        // pause before every chunk
  size_t chunkBytes = 64 * 1024;
  std::string onlyFile;  // relative path under the content folder; empty means every file

  void AddOptions(CLI::App& app);
  bool AppliesTo(const std::string& relativePath) const;
};

}  // namespace devserver
