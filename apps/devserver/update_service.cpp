/*
 * Serves the files of one content folder over GET, with optional faults. The handler cuts the
 * relative path out of the request, checks it, chooses the fault settings for that file and gives
 * the library a provider, which is called with a growing offset until the body ends. Sized and
 * chunked answers both read through one FileChunks per request. Handlers on worker threads read
 * the folder name and switches without a lock, so these must not change once serving starts.
 */
#include "update_service.h"

#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace devserver {
namespace {

// Must agree with the route pattern in Mount, since the handler cuts off this many characters.
constexpr const char* kPrefix = "/StreamingAssets/";
constexpr const char* kType = "application/octet-stream";

// Reads [offset, offset + length) of a file and hands it to the sink, pausing first when asked.
class FileChunks {
 public:
  FileChunks(const std::filesystem::path& path, const FaultSwitches& faults)
      : in_(path, std::ios::binary), faults_(faults), buffer_(faults.chunkBytes) {}

  bool Send(size_t offset, size_t length, httplib::DataSink& sink) {
    if (faults_.delayMs > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(faults_.delayMs));
    // Sends at most one buffer per call; the library asks again for the rest. With 65536-byte
    // chunks, 150000 bytes go out as 65536, 65536 and 18928.
    size_t n = std::min(length, buffer_.size());
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(buffer_.data(), static_cast<std::streamsize>(n));
    size_t got = static_cast<size_t>(in_.gcount());
    // Nothing could be read, for instance because the file shrank after its size was taken; false
    // breaks off the answer.
    if (got == 0) return false;
    return sink.write(buffer_.data(), got);
  }

 private:
  std::ifstream in_;
  FaultSwitches faults_;
  std::vector<char> buffer_;
};

}  // namespace

void UpdateService::AddOptions(CLI::App& app) {
  app.add_option("--content", contentDir_, "shipped content folder served under /StreamingAssets/");
  faults_.AddOptions(app);
}

bool UpdateService::Prepare(std::string* error) {
  // No folder is valid and turns the service off: Mount then adds no route.
  if (contentDir_.empty() || std::filesystem::is_directory(contentDir_)) return true;
  *error = "content folder not found: " + contentDir_;
  return false;
}

bool UpdateService::IsSafePath(const std::string& relativePath) {
  if (relativePath.empty() || relativePath.find('\\') != std::string::npos ||
      relativePath.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  // The comparison includes the end, so a trailing slash is seen as an empty last step: "a/" is
  // refused, as are "a//b" and "a/../b".
  while (start <= relativePath.size()) {
    size_t end = relativePath.find('/', start);
    if (end == std::string::npos) end = relativePath.size();
    std::string step = relativePath.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

void UpdateService::Mount(httplib::Server& server) {
  if (contentDir_.empty()) return;
  server.Get(
      R"(/StreamingAssets/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string rel = req.path.substr(std::string(kPrefix).size());
        if (!IsSafePath(rel)) {
          res.status = 403;
          res.set_content("refused: " + rel, "text/plain");
          return;
        }
        std::filesystem::path file = std::filesystem::path(contentDir_) / rel;
        std::error_code ec;
        bool faulty = faults_.AppliesTo(rel);
        // The error_code form reports a missing or unreadable path as false instead of throwing.
        if (!std::filesystem::is_regular_file(file, ec) || (faulty && faults_.notFound)) {
          res.status = 404;
          res.set_content("not found: " + rel, "text/plain");
          return;
        }
        size_t size = static_cast<size_t>(std::filesystem::file_size(file, ec));
        FaultSwitches faults;
        // The chunk size holds for every file; the other switches are copied only for a path they
        // apply to.
        faults.chunkBytes = faults_.chunkBytes;
        if (faulty) faults = faults_;
        // Shared because the provider lambda must be copyable, which a class with a file stream is
        // not, and because it runs after this handler has returned.
        auto chunks = std::make_shared<FileChunks>(file, faults);
        // A cut body stops half way; the client sees the connection close before the announced
        // end (or, without a size, before the last chunk).
        size_t stopAt = faults.cutShort ? size / 2 : size;
        if (faults.noSize) {
          res.set_chunked_content_provider(
              kType, [chunks, size, stopAt](size_t offset, httplib::DataSink& sink) {
                // Tested before stopAt, which equals `size` when nothing is cut: a whole body,
                // even an empty one, must finish with done(), while a cut one fails below.
                if (offset >= size) {
                  sink.done();
                  return true;
                }
                if (offset >= stopAt) return false;
                return chunks->Send(offset, stopAt - offset, sink);
              });
          return;
        }
        res.set_content_provider(
            size, kType, [chunks, stopAt](size_t offset, size_t length, httplib::DataSink& sink) {
              if (offset >= stopAt) return false;
              return chunks->Send(offset, std::min(length, stopAt - offset), sink);
            });
      });
}

}  // namespace devserver
