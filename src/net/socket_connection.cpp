#include "net/socket_connection.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <cstdio>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "engine/log/log.h"
#include "net/protocal.h"

namespace vuz {

namespace {
constexpr int kTimeoutMs = 1000;

// The send and receive time-outs of the socket (they bound blocking calls only).
void SetTimeouts(asio::ip::tcp::socket& s) {
  // Splits milliseconds into seconds and microseconds: 1000 gives 1 and 0, 1500 would give 1 and
  // 500000.
  timeval tv{kTimeoutMs / 1000, (kTimeoutMs % 1000) * 1000};
  setsockopt(s.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}
}  // namespace

SocketConnection::SocketConnection(asio::io_context& io, uint64_t serial, EventSink sink,
                                   const SocketLimits& limits)
    : io_(io),
      serial_(serial),
      sink_(std::move(sink)),
      resolver_(io),
      client(io),
      limits_(limits),
      idle_(io) {}

void SocketConnection::Start(std::string host, uint16_t port) {
  asio::post(io_, [self = shared_from_this(), host = std::move(host), port]() mutable {
    // Close may have been called before this posted step got its turn.
    if (self->state_.load() == State::Closed) return;
    self->host_ = std::move(host);
    self->port_ = port;
    self->resolver_.async_resolve(
        self->host_, std::to_string(port),
        [self](const std::error_code& ec, const asio::ip::tcp::resolver::results_type& found) {
          self->OnResolved(ec, found);
        });
  });
}

// The state changes at once on the caller's thread, so handlers already under way see it. The
// socket itself is closed on the io thread, because asio sockets must not be used from two threads
// at the same time.
void SocketConnection::Close() {
  state_.store(State::Closed);
  asio::post(io_, [self = shared_from_this()] { self->CloseSocket(); });
}

void SocketConnection::CloseSocket() {
  resolver_.cancel();
  idle_.cancel();
  std::error_code ignored;
  if (client.is_open()) client.close(ignored);
}

void SocketConnection::Emit(std::vector<NetEvent>&& events) {
  if (!events.empty()) sink_(std::move(events));
}

void SocketConnection::OnResolved(const std::error_code& ec,
                                  const asio::ip::tcp::resolver::results_type& found) {
  if (state_.load() == State::Closed) return;
  if (ec || found.empty()) {
    // A failed lookup ends with a log line alone; no event goes to the sink.
    state_.store(State::Closed);
    engine::Log::Warning("host invalid");
    return;
  }
  // The first address decides the family; the others of that family are tried in turn.
  bool v6 = found.begin()->endpoint().address().is_v6();
  std::vector<asio::ip::tcp::endpoint> targets;
  for (const auto& entry : found)
    if (entry.endpoint().address().is_v6() == v6) targets.push_back(entry.endpoint());
  asio::async_connect(
      client, targets,
      [self = shared_from_this()](const std::error_code& e, const asio::ip::tcp::endpoint&) {
        self->OnConnected(e);
      });
}

void SocketConnection::OnConnected(const std::error_code& ec) {
  if (state_.load() == State::Closed) return;
  if (ec) {
    Disconnect(DisType::Exception, ec.message());
    return;
  }
  std::error_code opt;
  client.set_option(asio::ip::tcp::no_delay(true), opt);
  if (opt) {
    Disconnect(DisType::Exception, opt.message());
    return;
  }
  SetTimeouts(client);
  state_.store(State::Connected);
  std::vector<NetEvent> connected;
  connected.push_back({Protocal::Connect, ByteBuffer::Reader({}), serial_});
  Emit(std::move(connected));
  ArmIdleTimer();
  BeginRead();
}

// A peer that goes quiet (even in the middle of a message) ends the connection, when the
// settings ask for it. Every read sets the timer again.
void SocketConnection::ArmIdleTimer() {
  if (limits_.readIdleSeconds <= 0) return;
  idle_.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
      std::chrono::duration<double>(limits_.readIdleSeconds)));
  idle_.async_wait([self = shared_from_this()](const std::error_code& ec) {
    if (ec || self->state_.load() != State::Connected) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", self->limits_.readIdleSeconds);
    self->Disconnect(DisType::Exception, std::string("no data for ") + seconds + " s");
  });
}

// Every read fills the same array, so the next one may start only after OnRead has passed the
// previous bytes to the framer.
void SocketConnection::BeginRead() {
  client.async_read_some(
      asio::buffer(byteBuffer),
      [self = shared_from_this()](const std::error_code& ec, size_t n) { self->OnRead(ec, n); });
}

void SocketConnection::OnRead(const std::error_code& ec, size_t count) {
  if (state_.load() == State::Closed) return;
  if (ec == asio::error::eof || (!ec && count < 1)) {
    Disconnect(DisType::Disconnect, "bytesRead < 1");
    return;
  }
  if (ec) {
    Disconnect(DisType::Exception, ec.message());
    return;
  }
  std::vector<NetEvent> events;
  std::string reason;
  bool whole = memStream.Feed(
      byteBuffer.data(), count,
      [this, &events](const uint8_t* p, size_t n) { HandOn(p, n, events); }, &reason);
  Emit(std::move(events));
  if (!whole) {
    Disconnect(DisType::Exception, reason);
    return;
  }
  ArmIdleTimer();
  BeginRead();
}

// The payload is copied because the event outlives the framer's bytes. Reading the id here moves
// the buffer past it, so scripts start at the message's own content.
void SocketConnection::HandOn(const uint8_t* payload, size_t size, std::vector<NetEvent>& out) {
  auto buffer = ByteBuffer::Reader(std::vector<uint8_t>(payload, payload + size));
  int id = buffer->ReadShort();
  out.push_back({id, std::move(buffer), serial_});
}

// Must run on the io thread, since it closes the socket directly. The state is Closed before the
// event goes out, so Connected() is already false when scripts hear of it.
void SocketConnection::Disconnect(DisType kind, const std::string& reason) {
  state_.store(State::Closed);
  CloseSocket();
  memStream.Clear();
  int id = kind == DisType::Exception ? Protocal::Exception : Protocal::Disconnect;
  // The scripts read the id, then the reason.
  ByteBuffer written;
  written.WriteShort(static_cast<uint16_t>(id));
  written.WriteString(reason.substr(0, MessageFramer::kMaxPayload));
  std::vector<NetEvent> events;
  events.push_back({id, ByteBuffer::Reader(written.ToBytes()), serial_});
  Emit(std::move(events));
  std::string line =
      "Connection was closed by the server:>" + reason + " Distype:>" + DisTypeName(kind);
  if (kind == DisType::Exception)
    engine::Log::Warning(line);
  else
    engine::Log::Info(line);
}

bool SocketConnection::Write(const std::vector<uint8_t>& frame) {
  std::lock_guard lock(writeLock_);
  if (outStream.size() + inFlight_ + frame.size() > limits_.sendLimitBytes) {
    // A peer that does not read would otherwise make us hold everything the scripts send.
    if (!warnedFull_)
      engine::Log::Warning(
          "SendMessage dropped a message: " + std::to_string(outStream.size() + inFlight_) +
          " bytes wait to be sent, the limit is " + std::to_string(limits_.sendLimitBytes) +
          " (socketSendLimitBytes); later drops on this connection are not logged");
    warnedFull_ = true;
    return false;
  }
  outStream.insert(outStream.end(), frame.begin(), frame.end());
  if (writeScheduled_) return true;
  writeScheduled_ = true;
  asio::post(io_, [self = shared_from_this()] { self->StartWrite(); });
  return true;
}

// Everything that waits goes out in one write; frames queued meanwhile wait for the next.
void SocketConnection::StartWrite() {
  {
    std::lock_guard lock(writeLock_);
    if (outStream.empty() || !client.is_open()) {
      outStream.clear();
      writeScheduled_ = false;
      return;
    }
    writing_.swap(outStream);
    outStream.clear();
    inFlight_ = writing_.size();
  }
  asio::async_write(
      client, asio::buffer(writing_),
      [self = shared_from_this()](const std::error_code& ec, size_t) { self->OnWrite(ec); });
}

void SocketConnection::OnWrite(const std::error_code& ec) {
  {
    std::lock_guard lock(writeLock_);
    writing_.clear();
    inFlight_ = 0;
  }
  if (ec) {
    // A write cut short by our own close is no failure of the write.
    if (ec != asio::error::operation_aborted) engine::Log::Error("OnWrite--->>>" + ec.message());
    std::lock_guard lock(writeLock_);
    outStream.clear();
    writeScheduled_ = false;
    return;
  }
  StartWrite();
}

}  // namespace vuz
