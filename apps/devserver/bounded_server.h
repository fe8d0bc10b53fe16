#pragma once
// The devserver's HTTP server with bounds on what one client can make it hold: the request
// line and headers (16 KiB, else 431), the body (1 MiB, else 413), the time the headers may
// take in all and the time between two reads (a few seconds each, then the connection is
// closed), and one request per connection. Slow or endless clients thus free their worker
// soon, and the larger pool keeps normal requests answered meanwhile. A handler's JSON type
// error answers 400. (The TLS server of --tls-cert-out keeps the library's own reading.)
#include <httplib.h>

#include <cstddef>

namespace devserver {

struct ServerLimits {
  size_t headerBytes = 16 * 1024;
  size_t bodyBytes = 1024 * 1024;
  int headerMs = 5000;  // the request line and all headers
  int readMs = 5000;    // between two reads, and for each write
  size_t threads = 64;
};

// Installs the JSON error answer on any server (the TLS one too).
void AnswerJsonErrorsWith400(httplib::Server& server);

class BoundedServer : public httplib::Server {
 public:
  explicit BoundedServer(const ServerLimits& limits);
  // After binding: the library listens with a backlog of 5, so a burst of clients would
  // wait seconds for their connect to be taken.
  void WidenBacklog(int backlog = 256);

 private:
  bool process_and_close_socket(socket_t sock) override;
  ServerLimits limits_;
};

}  // namespace devserver
