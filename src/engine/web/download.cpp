/*
 * Carries a download from a URL check to a finished file. Start creates a Sink and a Download that
 * share it, opens the partial file, and then either hands the sink to the client or queues an
 * early failure. Write takes in the body and reports progress; Finish, FailEarly or Abandon closes
 * the sink through End. Cancel may come from another thread and is kept apart from running reports
 * by the mutex.
 */
#include "engine/web/download.h"

#include <exception>
#include <mutex>

#include "engine/log/log.h"
#include "engine/web/http_transfer.h"
#include "engine/web/partial_file.h"
#include "engine/web/web_client.h"
#include "engine/web/web_url.h"

namespace engine {

// Writes the body to the partial file and makes the reports; every call holds Mutex().
class Download::Sink : public HttpSink {
 public:
  Sink(std::string target, Download::ProgressHandler onProgress,
       Download::CompletionHandler onComplete)
      : file_(std::move(target)),
        onProgress_(std::move(onProgress)),
        onComplete_(std::move(onComplete)) {}

  bool Open(std::string* error) { return file_.Open(error); }

  bool Write(const char* data, size_t size, int64_t expected, std::string* error) override {
    // Tested before the write, so bytes arriving after a cancel reach neither the file nor the
    // progress handler.
    if (cancelled_) {
      *error = "cancelled";
      return false;
    }
    if (!file_.Write(data, size, error)) return false;
    received_ += static_cast<int64_t>(size);
    // The report of a complete body waits until the file is in place (Finish).
    if (expected < 0 || received_ < expected) {
      // For 500 of 2000 bytes this is 500 * 100 / 2000 = 25. Since received_ is below expected
      // here, truncation keeps the value under 100: 1999 of 2000 gives 99.
      int percent = expected > 0 ? static_cast<int>(received_ * 100 / expected) : 0;
      Progress({received_, expected, percent});
    }
    return true;
  }

  void Finish(const HttpOutcome& outcome) override {
    DownloadResult result{outcome.Ok(), outcome.status, outcome.error, received_};
    // A cancelled download ends silently, with no completion report and no warning.
    if (cancelled_) return End();
    // A complete transfer can still fail at this step; the result then becomes a failure that
    // carries Commit's error.
    if (result.success && !file_.Commit(&result.error)) result.success = false;
    if (result.success) {
      Progress({received_, received_, 100});
    } else {
      file_.Discard();
      Log::Warning("download of " + file_.Target() + " failed: " + result.error);
    }
    Complete(result);
    End();
  }

  void Abandon() override { End(); }

  // A download that never reached the network.
  void FailEarly(const std::string& error) {
    std::lock_guard lock(Mutex());
    if (!cancelled_) {
      Log::Warning("download of " + file_.Target() + " failed: " + error);
      Complete({false, 0, error, 0});
    }
    End();
  }

  void Cancel() {
    std::lock_guard lock(Mutex());
    // Once End has run there is nothing left to stop, so a late Cancel has no effect.
    if (finished_) return;
    // Write, Finish and FailEarly test this flag under the same mutex, which is why no report can
    // start after Cancel returns.
    cancelled_ = true;
    RequestCancel();
  }

  bool Finished() const { return finished_; }
  const std::string& Target() const { return file_.Target(); }

 private:
  // Also runs after a successful Commit, so Discard must leave a committed target alone. Dropping
  // the handlers frees what they captured even if the caller keeps the Download. The finished flag
  // is set last, so whoever sees it finds the cleanup done.
  void End() {
    file_.Discard();
    onProgress_ = nullptr;
    onComplete_ = nullptr;
    finished_ = true;
  }

  // Handlers run on the client thread; what they throw must not unwind through libcurl.
  template <typename F>
  void Guarded(const char* what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      Log::Error(std::string("download ") + what + " handler failed: " + e.what());
    } catch (...) {
      Log::Error(std::string("download ") + what + " handler failed");
    }
  }
  void Progress(const DownloadProgress& p) {
    if (onProgress_) Guarded("progress", [&] { onProgress_(p); });
  }
  void Complete(const DownloadResult& r) {
    if (onComplete_) Guarded("completion", [&] { onComplete_(r); });
  }

  PartialFile file_;
  Download::ProgressHandler onProgress_;
  Download::CompletionHandler onComplete_;
  int64_t received_ = 0;
  bool cancelled_ = false;
  // Atomic because IsFinished reads it without taking the mutex.
  std::atomic<bool> finished_{false};
};

Download::Download(std::string url, std::shared_ptr<Sink> sink)
    : url_(std::move(url)), sink_(std::move(sink)) {}

std::shared_ptr<Download> Download::Start(WebClient& client, const std::string& url,
                                          const std::string& target, const DownloadOptions& options,
                                          ProgressHandler onProgress,
                                          CompletionHandler onComplete) {
  auto sink = std::make_shared<Sink>(target, std::move(onProgress), std::move(onComplete));
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<Download> download(new Download(url, sink));
  std::string error;
  // The URL is checked first, so a rejected one never opens a partial file.
  if (WebUrl::Parse(url).kind != UrlKind::Http)
    error = "downloads need an http:// or https:// URL: " + url;
  else if (!sink->Open(&error))
    error = "cannot write beside " + target + ": " + error;
  if (!error.empty()) {
    // Reported from the client thread like every other outcome.
    client.RunLocal([sink, error](LocalReader&) { sink->FailEarly(error); });
    return download;
  }
  HttpOptions http;
  http.timeoutSeconds = options.timeoutSeconds;
  http.stallSeconds = options.stallSeconds;
  http.maxBytes = options.maxBytes;
  http.caFile = options.caFile;
  http.keepErrorBody = false;  // an error page must not count as progress
  // The client receives the sink and not the Download, so a caller that drops the returned pointer
  // does not cancel the transfer by doing so.
  client.StartHttp(url, http, sink);
  return download;
}

std::shared_ptr<Download> Download::Start(const std::string& url, const std::string& target,
                                          const DownloadOptions& options,
                                          ProgressHandler onProgress,
                                          CompletionHandler onComplete) {
  return Start(WebClient::Current(), url, target, options, std::move(onProgress),
               std::move(onComplete));
}

void Download::Cancel() {
  sink_->Cancel();
}
bool Download::IsFinished() const {
  return sink_->Finished();
}
const std::string& Download::Target() const {
  return sink_->Target();
}

}  // namespace engine
