#pragma once
// A GET of an http://, https://, file:// or jar:file://ARCHIVE!/ENTRY URL. It runs in the
// background; its result and its completion callback arrive on the main thread, in the
// main-thread-queue phase of a later frame. Start and read it on the main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/web/http_transfer.h"

namespace engine {

struct WebRequestOptions {
  double timeoutSeconds = 0;            // 0: no limit
  int64_t maxBytes = 64 * 1024 * 1024;  // larger responses fail; 0: no cap
  std::string caFile;                   // extra trusted certificates (PEM) for https
  bool post = false;                    // http(s) only: a POST of `body`
  std::string body;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  using Completion = std::function<void(WebRequest&)>;

  static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 0,
                                         Completion onDone = {});
  static std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options,
                                         Completion onDone = {});

  // A POST of `body` to an http:// or https:// URL; the answer arrives as a GET's does.
  static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body,
                                          Completion onDone = {});

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // HTTP status of the answer; 0 for local URLs and when no answer came.
  long Status() const { return status_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
  // Empty on success. Failures, time-outs and statuses of 400 or more all set it.
  const std::string& Error() const { return error_; }
  bool HasError() const { return !error_.empty(); }

  // Stops the request: it is done at once with the error "aborted", and no callback follows.
  void Abort();
  // For routines: co_await request->Wait();
  detail::WaitAwaiter Wait();

  // Used by the transfer: settles the request on the main thread.
  void Complete(long status, std::vector<uint8_t> bytes, std::string error);

 private:
  WebRequest(std::string url, Completion onDone);
  void Fail(std::string error);

  std::string url_;
  Completion onDone_;
  std::shared_ptr<HttpSink> transfer_;
  bool done_ = false;
  long status_ = 0;
  std::vector<uint8_t> bytes_;
  std::string error_;
  uint64_t answerNumber_ = 0;  // of an HTTP(S) request (see WebAnswers)
};

}  // namespace engine
