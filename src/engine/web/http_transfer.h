#pragma once
// What the web client needs to run one HTTP(S) GET (or POST): its limits, and the sink that takes
// the body and hears how it ended. Sinks are called on the client's thread.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine {

class WebClient;

struct HttpOptions {
  double timeoutSeconds = 0;  // the whole exchange; 0: no limit
  double stallSeconds = 0;    // no body bytes for this long; 0: no limit
  int64_t maxBytes = 0;       // body size cap; 0: no cap
  bool keepErrorBody = true;  // false: a status of 400 or more ends the transfer before any body
  std::string caFile;         // extra trusted certificates (PEM); empty: the system's
  bool post = false;          // a POST of `body` instead of a GET
  std::string body;
};

struct HttpOutcome {
  long status = 0;    // HTTP status of the last response, 0 when none arrived
  std::string error;  // empty on success; a status of 400 or more is an error
  int64_t bytes = 0;  // body bytes received
  bool Ok() const { return error.empty(); }
};

class HttpSink {
 public:
  virtual ~HttpSink() = default;
  // A piece of the body; `expected` is the announced size or -1. False (with `error`) stops.
  virtual bool Write(const char* data, size_t size, int64_t expected, std::string* error) = 0;
  // Exactly once per started transfer, unless the client shuts down first (then Abandon).
  virtual void Finish(const HttpOutcome& outcome) = 0;
  virtual void Abandon() {}

  // Asks the client to stop the transfer (it then finishes as "cancelled"). Any thread; a
  // no-op once the transfer has ended or its client has gone.
  void RequestCancel();

 protected:
  // Held while the client calls Write, Finish and Abandon; taken again by RequestCancel.
  std::recursive_mutex& Mutex() { return mutex_; }

 private:
  friend class WebClient;
  std::recursive_mutex mutex_;
  WebClient* client_ = nullptr;
  uint64_t job_ = 0;
};

}  // namespace engine
