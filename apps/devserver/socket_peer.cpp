#include "socket_peer.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "socket_steps.h"

namespace devserver {

using asio::ip::tcp;

struct SocketPeer::Listener {
  asio::io_context io;
  // Must stay declared after `io`: it is built from it and has to be destroyed first.
  tcp::acceptor acceptor{io};
  std::vector<SocketStep> steps;
};

namespace {

// One accepted connection running the steps; ends when the steps close it or the client goes.
class PeerSession {
 public:
  PeerSession(tcp::socket socket, const std::vector<SocketStep>& steps)
      : socket_(std::move(socket)), steps_(steps) {}

  void Run() {
    std::error_code ec;
    // With Nagle's algorithm off, small writes are not held back to be merged, so a message split
    // by the script can arrive in pieces.
    socket_.set_option(tcp::no_delay(true), ec);
    for (const SocketStep& s : steps_)
      if (!RunStep(s)) return;
    // The steps are done: hold the connection until the client closes it.
    Drain();
  }

 private:
  // False ends the session; the socket then closes with the PeerSession object.
  bool RunStep(const SocketStep& s) {
    std::error_code ec;
    switch (s.kind) {
      case SocketStep::Kind::Queue:
        queued_.insert(queued_.end(), s.bytes.begin(), s.bytes.end());
        return true;
      case SocketStep::Kind::Write: {
        // A count beyond the queue is capped: with 10 bytes queued, "write 4" sends 4 and leaves
        // 6, and a following "write 20" sends those 6.
        size_t n =
            s.count < 0 ? queued_.size() : std::min(queued_.size(), static_cast<size_t>(s.count));
        asio::write(socket_, asio::buffer(queued_.data(), n), ec);
        queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(n));
        return !ec;
      }
      case SocketStep::Kind::Pause:
        std::this_thread::sleep_for(std::chrono::milliseconds(s.count));
        return true;
      case SocketStep::Kind::Echo:
        return Echo(s.count);
      case SocketStep::Kind::Close:
        // Ends only the sending side and keeps reading, because closing with unread input could
        // reach the client as a reset.
        socket_.shutdown(tcp::socket::shutdown_send, ec);
        return Drain();
      case SocketStep::Kind::Reset:
        // Lingering for zero seconds makes close drop unsent data and send a reset instead of an
        // orderly end.
        socket_.set_option(asio::socket_base::linger(true, 0), ec);
        socket_.close(ec);
        return false;
    }
    return false;
  }

  // Echoes `count` messages (-1: until the client closes); false once the connection is gone.
  bool Echo(int64_t count) {
    std::error_code ec;
    for (int64_t done = 0; count < 0 || done < count; ++done) {
      uint8_t prefix[2];
      asio::read(socket_, asio::buffer(prefix), ec);
      if (ec) return ClientGone();
      std::vector<uint8_t> frame(prefix, prefix + 2);
      // The length is little-endian and excludes the prefix: bytes 5 and 1 mean 5 + 256 = 261, so
      // the frame grows to 263. A zero length echoes just the prefix.
      frame.resize(2 + (prefix[0] | (size_t{prefix[1]} << 8)));
      asio::read(socket_, asio::buffer(frame.data() + 2, frame.size() - 2), ec);
      if (ec) return ClientGone();
      asio::write(socket_, asio::buffer(frame), ec);
      if (ec) return false;
    }
    return true;
  }

  // Reads (and ignores) until the client closes its side.
  bool Drain() {
    std::error_code ec;
    uint8_t sink[4096];
    while (socket_.read_some(asio::buffer(sink), ec) > 0 && !ec) {
    }
    return ClientGone();
  }

  // Tells whoever started us, so tests can see that the client let go.
  static bool ClientGone() {
    // One lock for all sessions, since each runs on its own thread. The false returned below lets
    // callers pass it on as "stop".
    static std::mutex out;
    std::lock_guard lock(out);
    std::printf("socket-peer: the client closed the connection\n");
    std::fflush(stdout);
    return false;
  }

  tcp::socket socket_;
  // Only a reference: the thread lambda in Accept holds the Listener that owns the list.
  const std::vector<SocketStep>& steps_;
  std::vector<uint8_t> queued_;
};

}  // namespace

void SocketPeer::AddOptions(CLI::App& app) {
  app.add_option("--socket-port", port_,
                 "run the socket peer on this port (0 takes a free one), printed as "
                 "\"socket-port N\"")
      ->check(CLI::Range(0, 65535));
  app.add_option("--socket-script", scriptFile_,
                 "steps the socket peer runs on each connection (default: echo)");
  app.add_option("--socket-steps", stepsText_, "the same steps as text, separated by ';'");
  app.add_flag("--socket-refuse", refuse_, "hold the socket port without listening");
}

bool SocketPeer::Prepare(std::string* error) {
  // The option accepts 0 to 65535, so a negative port means it was not given, and the other socket
  // options then have no effect.
  if (port_ < 0) return true;
  std::string text = stepsText_;
  if (!scriptFile_.empty()) {
    std::ifstream in(scriptFile_);
    if (!in) {
      *error = "socket script not found: " + scriptFile_;
      return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    // File steps run before those from --socket-steps. The newline keeps a comment on the file's
    // last line from swallowing the text.
    text = all.str() + "\n" + text;
  }
  // A script of comments alone does not count as blank: it yields no steps, and the session just
  // holds the connection.
  if (text.find_first_not_of(" \t\r\n;") == std::string::npos) text = "echo";
  listener_ = std::make_shared<Listener>();
  if (!ParseSocketSteps(text, &listener_->steps, error)) return false;

  tcp::acceptor& a = listener_->acceptor;
  std::error_code ec;
  a.open(tcp::v4(), ec);
  // Has to be set before bind to have an effect on it. Each call runs only while `ec` is clear, so
  // the first failure is the one reported.
  if (!ec) a.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) a.bind(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port_), ec);
  if (!ec && !refuse_) a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error =
        "cannot listen on 127.0.0.1:" + std::to_string(port_) + " for sockets: " + ec.message();
    return false;
  }
  // Asks the socket, because port_ may be 0 while the system has picked a real port.
  std::printf("socket-port %d\n", a.local_endpoint().port());
  std::fflush(stdout);
  if (!refuse_) std::thread(&SocketPeer::Accept, listener_).detach();
  return true;
}

void SocketPeer::Accept(std::shared_ptr<Listener> listener) {
  for (;;) {
    std::error_code ec;
    tcp::socket s(listener->io);
    listener->acceptor.accept(s, ec);
    // A failed accept ends accepting for good; sessions already running go on.
    if (ec) return;
    std::thread([s = std::move(s), listener]() mutable {
      PeerSession(std::move(s), listener->steps).Run();
    }).detach();
  }
}

}  // namespace devserver
