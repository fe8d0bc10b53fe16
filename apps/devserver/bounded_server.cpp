/*
 * Runs each accepted connection through a stream that counts bytes and time while httplib parses
 * the request from it. When a bound is crossed the stream makes further reads fail and drops what
 * httplib writes, and process_and_close_socket then sends its own refusal on the same socket. The
 * stream lives for one connection and one request, so its counters are never reset. Exceptions
 * from handlers take a separate path, through the handler that AnswerJsonErrorsWith400 installs.
 */
#include "bounded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver {
namespace {

using Clock = std::chrono::steady_clock;

// For other address families the text stays empty and `*port` is left untouched, so callers set it
// to 0 first.
std::string Address(const sockaddr_storage& a, int* port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET) {
    auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    *port = ntohs(v4->sin_port);
  } else if (a.ss_family == AF_INET6) {
    auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    *port = ntohs(v6->sin6_port);
  }
  return text;
}

// The socket as httplib reads and writes it, counting what the request brings. Once a bound is
// crossed, reads fail (so httplib stops) and its own answer is swallowed: the caller answers.
class BoundedStream : public httplib::Stream {
 public:
  // Headers leads to a 431 and Body to a 413; Slow closes the connection without an answer. Slow
  // is set only while the headers are incomplete.
  enum class Over { None, Headers, Body, Slow };

  // The header deadline is fixed here, once, so a client that sends a byte now and then cannot
  // extend it.
  BoundedStream(socket_t sock, const ServerLimits& limits)
      : sock_(sock),
        limits_(limits),
        headerDeadline_(Clock::now() + std::chrono::milliseconds(limits.headerMs)) {}

  Over Crossed() const { return over_; }

  // Bytes already in the buffer count as readable; polling the socket alone would miss them and
  // wait for data that may not come.
  bool is_readable() const override { return start_ < end_ || Wait(POLLIN, ReadWaitMs()); }
  bool is_writable() const override { return Wait(POLLOUT, limits_.readMs); }

  ssize_t read(char* ptr, size_t size) override {
    // A crossed bound is final: later reads fail too, even with bytes left in the buffer.
    if (over_ != Over::None) return -1;
    if (start_ == end_) {
      if (!Wait(POLLIN, ReadWaitMs())) {
        // A timeout in the body leaves `over_` at None, so what httplib answers to the failed read
        // is still sent.
        if (!headersDone_) over_ = Over::Slow;
        return -1;
      }
      ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, 0);
      if (n <= 0) return -1;
      start_ = 0;
      end_ = static_cast<size_t>(n);
    }
    size_t n = std::min(size, end_ - start_);
    if (!headersDone_) {
      // Up to the blank line that ends the headers; what follows counts as body.
      size_t i = 0;
      // Stops right after the blank line, even in the middle of the buffer. With "GET / HTTP/1.1",
      // CR LF CR LF and 10 body bytes in one recv, this call hands out at most 18 bytes; the 10
      // stay buffered and are counted as body by the next read.
      for (; i < n && !headersDone_; ++i) {
        // A sliding window over the last four bytes, compared below with CR LF CR LF. It is a
        // member because the sequence may be split over several reads.
        last4_ = (last4_ << 8) | static_cast<unsigned char>(buffer_[start_ + i]);
        // The limit itself is allowed: with 16384, byte 16385 is the one that fails.
        if (++headerRead_ > limits_.headerBytes) {
          over_ = Over::Headers;
          return -1;
        }
        headersDone_ = last4_ == 0x0d0a0d0a;
      }
      n = i;
    } else {
      // Checked before the copy, so httplib does not get the bytes that go over. These are bytes
      // as received, including any chunk framing.
      if (bodyRead_ + n > limits_.bodyBytes) {
        over_ = Over::Body;
        return -1;
      }
      bodyRead_ += n;
    }
    std::memcpy(ptr, buffer_ + start_, n);
    start_ += n;
    return static_cast<ssize_t>(n);
  }

  // Claims full success once a bound is crossed, so httplib ends normally and its answer does not
  // mix with ours.
  ssize_t write(const char* ptr, size_t size) override {
    if (over_ != Over::None) return static_cast<ssize_t>(size);
    return WriteRaw(ptr, size);
  }

  // Sends whatever `over_` says, which the refusal needs. MSG_NOSIGNAL turns a closed peer into an
  // error return; without it SIGPIPE could end the process. Like send, it may take fewer bytes
  // than asked.
  ssize_t WriteRaw(const char* ptr, size_t size) {
    if (!Wait(POLLOUT, limits_.readMs)) return -1;
    return ::send(sock_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    port = 0;
    ip = getpeername(sock_, reinterpret_cast<sockaddr*>(&a), &len) == 0 ? Address(a, &port) : "";
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    port = 0;
    ip = getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &len) == 0 ? Address(a, &port) : "";
  }
  socket_t socket() const override { return sock_; }

 private:
  // While headers are coming, the wait is what remains of the deadline, at most readMs: with both
  // at 5000 ms and 3200 ms gone it is 1800. Past the deadline it is clamped to 0, because a
  // negative timeout would make poll wait forever.
  int ReadWaitMs() const {
    if (headersDone_) return limits_.readMs;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(headerDeadline_ - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, limits_.readMs));
  }
  // A signal restarts the poll with the full time. POLLHUP counts as ready so that recv gets to
  // report the end of the stream.
  bool Wait(short events, int ms) const {
    pollfd p{sock_, events, 0};
    int r;
    do {
      r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & (events | POLLHUP)) != 0;
  }

  socket_t sock_;
  ServerLimits limits_;
  Clock::time_point headerDeadline_;
  Over over_ = Over::None;
  bool headersDone_ = false;
  uint32_t last4_ = 0;
  size_t headerRead_ = 0;
  size_t bodyRead_ = 0;
  char buffer_[4096];
  size_t start_ = 0, end_ = 0;
};

// Uses WriteRaw because write drops everything once a bound is crossed. Content-Length comes from
// the text: "body over 1048576 bytes" with its newline gives 24.
void Answer(BoundedStream& strm, int status, const char* reason, const std::string& text) {
  std::string answer =
      "HTTP/1.1 " + std::to_string(status) + " " + reason +
      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(text.size()) +
      "\r\nConnection: close\r\n\r\n" + text;
  strm.WriteRaw(answer.data(), answer.size());
}

}  // namespace

void AnswerJsonErrorsWith400(httplib::Server& server) {
  server.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string why = "internal error";
        int status = 500;
        // The JSON exceptions derive from std::exception, so their catch has to come first or they
        // would answer 500. Anything not derived from std::exception keeps the default text and
        // status.
        try {
          std::rethrow_exception(ep);
        } catch (const nlohmann::json::exception& e) {
          // A field of the wrong type: the client's fault, not ours.
          status = 400;
          why = e.what();
        } catch (const std::exception& e) {
          why = e.what();
        } catch (...) {
        }
        std::cerr << "devserver: " << req.path << ": " << why << std::endl;
        res.status = status;
        res.set_content(why + "\n", "text/plain");
      });
}

BoundedServer::BoundedServer(const ServerLimits& limits) : limits_(limits) {
  set_payload_max_length(limits.bodyBytes);
  // Copied into a local so that the lambda holds the number itself: httplib calls it later, when
  // listening starts, and `limits` may be gone by then. httplib takes ownership of the pool.
  size_t threads = limits.threads;
  new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  AnswerJsonErrorsWith400(*this);
}

void BoundedServer::WidenBacklog(int backlog) {
  ::listen(svr_sock_, backlog);  // listening again only changes the backlog
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  BoundedStream strm(sock, limits_);
  bool closed = false;
  // `true` tells httplib that this is the connection's last request, so keep-alive is not offered.
  process_request(strm, true, closed, nullptr);
  switch (strm.Crossed()) {
    case BoundedStream::Over::Headers:
      Answer(strm, 431, "Request Header Fields Too Large",
             "request line and headers over " + std::to_string(limits_.headerBytes) + " bytes\n");
      break;
    case BoundedStream::Over::Body:
      Answer(strm, 413, "Payload Too Large",
             "body over " + std::to_string(limits_.bodyBytes) + " bytes\n");
      break;
    case BoundedStream::Over::Slow:
    case BoundedStream::Over::None:
      break;
  }
  // A refused client may still be sending: read a little of it after our answer, so that a
  // reset does not destroy the answer before the client has read it.
  ::shutdown(sock, SHUT_WR);
  // Only refused clients are drained; after a normal answer or a slow client the loop below does
  // not run.
  bool refused =
      strm.Crossed() == BoundedStream::Over::Headers || strm.Crossed() == BoundedStream::Over::Body;
  char discard[16 * 1024];
  // Draining ends after about 500 ms, after four times the body limit (4 MiB by default), or when
  // the client closes, so an endless sender cannot hold the worker. The 100 ms poll lets the loop
  // recheck the time while nothing arrives.
  size_t drained = 0;
  for (auto until = Clock::now() + std::chrono::milliseconds(500);
       refused && Clock::now() < until && drained < 4 * limits_.bodyBytes;) {
    pollfd p{sock, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::recv(sock, discard, sizeof discard, 0);
    if (n <= 0) break;
    drained += static_cast<size_t>(n);
  }
  ::close(sock);
  return true;
}

}  // namespace devserver
