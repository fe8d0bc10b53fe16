/*
 * Starts web requests and settles them on the engine's main thread. Get sorts the URL by kind: an
 * HTTP(S) one goes to the client with a sink that gathers the body, a local one becomes a read
 * job, and an unsupported one only gets an error. These outcomes are posted to the main thread and
 * end in Complete, which stores the result before calling the callback. Abort and a missing engine
 * go through Fail instead, which calls nobody.
 */
#include "engine/web/web_request.h"

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/web/web_answers.h"
#include "engine/web/web_client.h"
#include "engine/web/web_url.h"

namespace engine {
namespace {

// Collects the body on the client thread and settles the request on the main thread.
class RequestSink : public HttpSink {
 public:
  RequestSink(std::shared_ptr<WebRequest> request, WebClient& client)
      : request_(std::move(request)), client_(client) {}

  bool Write(const char* data, size_t size, int64_t expected, std::string*) override {
    // Reserves once, before the first bytes; a size of zero or less is skipped, as a negative one
    // would turn into a huge size_t.
    if (bytes_.empty() && expected > 0) bytes_.reserve(static_cast<size_t>(expected));
    bytes_.insert(bytes_.end(), data, data + size);
    return true;
  }

  void Finish(const HttpOutcome& outcome) override {
    // Moving request_ out also ends the cycle in which the request holds this sink and the sink
    // holds the request.
    client_.PostToMain([request = std::move(request_), status = outcome.status,
                        bytes = std::move(bytes_), error = outcome.error]() mutable {
      request->Complete(status, std::move(bytes), std::move(error));
    });
  }

  // The engine is going away: nothing will settle the request, so let go of it (it holds us).
  void Abandon() override { request_.reset(); }

 private:
  std::shared_ptr<WebRequest> request_;  // kept alive until settled, so callers may drop it
  WebClient& client_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

WebRequest::WebRequest(std::string url, Completion onDone)
    : url_(std::move(url)), onDone_(std::move(onDone)) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds,
                                            Completion onDone) {
  WebRequestOptions options;
  options.timeoutSeconds = timeoutSeconds;
  return Get(url, options, std::move(onDone));
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url,
                                            const WebRequestOptions& options, Completion onDone) {
  std::shared_ptr<WebRequest> request(new WebRequest(url, std::move(onDone)));
  if (!Engine::HasCurrent()) {
    Log::Error("web request without a running engine: " + url);
    // The caller still gets a request, already done with an error, but its callback never runs.
    request->Fail("no running engine");
    return request;
  }
  WebClient& client = WebClient::Current();
  WebUrl parsed = WebUrl::Parse(url);
  switch (parsed.kind) {
    case UrlKind::Http: {
      WebAnswers& answers = Engine::Current().Service<WebAnswers>();
      // Stays 0 for local URLs, which is how Complete knows to leave those out of the answers.
      request->answerNumber_ = answers.Start(request);
      // A replay settles the request with its recorded answer, in the frame it came.
      if (answers.Replaying()) break;
      HttpOptions http;
      http.timeoutSeconds = options.timeoutSeconds;
      http.maxBytes = options.maxBytes;
      http.caFile = options.caFile;
      http.post = options.post;
      http.body = options.body;
      auto sink = std::make_shared<RequestSink>(request, client);
      // Set before the transfer starts, so Abort has a sink to cancel as soon as the caller holds
      // the request.
      request->transfer_ = sink;
      client.StartHttp(url, http, sink);
      break;
    }
    case UrlKind::File:
    case UrlKind::ArchiveEntry:
      if (options.post) {
        // Posted rather than completed here, so that the callback can't run before Get has
        // returned the request.
        client.PostToMain([request, url]() mutable {
          request->Complete(0, {}, "a POST needs an http:// or https:// URL: " + url);
        });
        break;
      }
      // The read may run on the client thread, so it only captures the request and never changes
      // it; Complete does that on the main thread. The reference to the client holds because its
      // destructor joins that thread.
      client.ReadLocal([request, parsed, max = options.maxBytes, &client](LocalReader& reader) {
        std::string error;
        auto bytes = reader.Read(parsed, max, &error);
        client.PostToMain([request, bytes = std::move(bytes), error = std::move(error)]() mutable {
          // A failed read leaves the optional empty: the request then gets no bytes, just the
          // error.
          request->Complete(0, bytes ? std::move(*bytes) : std::vector<uint8_t>{},
                            std::move(error));
        });
      });
      break;
    case UrlKind::Unsupported:
      client.PostToMain([request, error = parsed.problem + ": " + url]() mutable {
        request->Complete(0, {}, std::move(error));
      });
      break;
  }
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body,
                                             Completion onDone) {
  WebRequestOptions options;
  options.post = true;
  options.body = std::move(body);
  return Get(url, options, std::move(onDone));
}

void WebRequest::Complete(long status, std::vector<uint8_t> bytes, std::string error) {
  if (done_) return;  // aborted meanwhile
  transfer_.reset();
  status_ = status;
  bytes_ = std::move(bytes);
  error_ = std::move(error);
  done_ = true;
  // The answer is passed on before the callback runs, and not at all for a request that was
  // aborted, which returned above.
  if (answerNumber_ && Engine::HasCurrent()) {
    WebAnswers& answers = Engine::Current().Service<WebAnswers>();
    if (answers.Tapping()) answers.Settled({answerNumber_, status_, bytes_, error_});
  }
  // Dropped before the call returns, so a callback holding the request makes no cycle.
  Completion onDone = std::move(onDone_);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
  onDone_ = nullptr;
  if (onDone) onDone(*this);
}

void WebRequest::Fail(std::string error) {
  error_ = std::move(error);
  done_ = true;
  // Releases whatever the callback captured, since it will not be called any more.
  onDone_ = nullptr;
}

void WebRequest::Abort() {
  if (done_) return;
  // A completion already queued for the main thread may still arrive after this; Complete then
  // finds done_ set and returns, so "aborted" stands.
  if (transfer_) transfer_->RequestCancel();
  transfer_.reset();
  Fail("aborted");
}

detail::WaitAwaiter WebRequest::Wait() {
  // The condition owns a reference, so the request outlives the wait even if the routine drops its
  // own.
  return WaitUntil([self = shared_from_this()] { return self->IsDone(); });
}

}  // namespace engine
