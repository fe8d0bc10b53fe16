#pragma once
// A download of an http:// or https:// URL into a file, with progress reports. Reports run on
// the web client's thread (not the main thread), so handlers must not touch the scene. The
// body goes to a temporary file beside the target, which is renamed into place only when the
// download succeeds; on failure or cancel the target is left as it was.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class WebClient;

struct DownloadProgress {
  int64_t received = 0;
  int64_t expected = -1;  // announced size, -1 when the server did not say
  int percent = 0;        // of `expected`, truncated; 0 while the size is unknown
};

struct DownloadResult {
  bool success = false;
  long status = 0;    // HTTP status, 0 when no answer came
  std::string error;  // empty on success
  int64_t bytes = 0;
};

struct DownloadOptions {
  double timeoutSeconds = 0;  // the whole download; 0: no limit
  double stallSeconds = 30;   // no bytes for this long ends it; 0: no limit
  int64_t maxBytes = int64_t{4} * 1024 * 1024 * 1024;  // 0: no cap
  std::string caFile;                                  // extra trusted certificates (PEM) for https
};

class Download {
 public:
  using ProgressHandler = std::function<void(const DownloadProgress&)>;
  using CompletionHandler = std::function<void(const DownloadResult&)>;

  // Progress reports come while bytes arrive, with `percent` below 100; a successful download
  // ends with one report of 100 percent and received == expected (the size being known by
  // then), made after the file is in place, and then the completion report. A failed one
  // gets only the completion report.
  static std::shared_ptr<Download> Start(WebClient& client, const std::string& url,
                                         const std::string& target, const DownloadOptions& options,
                                         ProgressHandler onProgress, CompletionHandler onComplete);
  // Through the current engine's client (first use on the main thread).
  static std::shared_ptr<Download> Start(const std::string& url, const std::string& target,
                                         const DownloadOptions& options, ProgressHandler onProgress,
                                         CompletionHandler onComplete);

  // Stops the download and removes its temporary file. Once Cancel returns no report of this
  // download runs any more (a report running on the client thread is waited for).
  void Cancel();
  // Ended one way or another, temporary file gone.
  bool IsFinished() const;
  const std::string& Url() const { return url_; }
  const std::string& Target() const;

  class Sink;

 private:
  Download(std::string url, std::shared_ptr<Sink> sink);
  std::string url_;
  std::shared_ptr<Sink> sink_;
};

}  // namespace engine
