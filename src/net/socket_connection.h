#pragma once
// One TCP connection of the socket client: resolve, connect, one read outstanding at a time
// with the framer behind it, and the frames waiting to be written. Every handler runs on the
// client's io thread and keeps the connection alive itself, so none can reach a freed object.
// Events go to the sink in batches, one batch per completed read.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "net/dis_type.h"
#include "net/message_framer.h"
#include "net/net_event.h"
#include "net/socket_limits.h"

namespace vuz {

class SocketConnection : public std::enable_shared_from_this<SocketConnection> {
 public:
  static constexpr size_t MAX_READ = 8192;
  // Called on the io thread.
  using EventSink = std::function<void(std::vector<NetEvent>&& events)>;

  SocketConnection(asio::io_context& io, uint64_t serial, EventSink sink,
                   const SocketLimits& limits = {});

  // Both may be called from any thread; the work happens on the io thread.
  void Start(std::string host, uint16_t port);
  // Ends the connection without an event: its owner has moved on.
  void Close();
  // Appends one whole frame to what is waiting to be written; false (the frame dropped, and
  // the first time on this connection a warning) when that would exceed the send limit.
  bool Write(const std::vector<uint8_t>& frame);

  bool Connected() const { return state_.load() == State::Connected; }
  uint64_t Serial() const { return serial_; }

 private:
  enum class State { Connecting, Connected, Closed };

  void OnResolved(const std::error_code& ec, const asio::ip::tcp::resolver::results_type& found);
  void OnConnected(const std::error_code& ec);
  void BeginRead();
  void OnRead(const std::error_code& ec, size_t count);
  void HandOn(const uint8_t* payload, size_t size, std::vector<NetEvent>& out);
  void Disconnect(DisType kind, const std::string& reason);
  void CloseSocket();
  void StartWrite();
  void OnWrite(const std::error_code& ec);
  void Emit(std::vector<NetEvent>&& events);
  void ArmIdleTimer();

  asio::io_context& io_;
  const uint64_t serial_;
  EventSink sink_;
  std::atomic<State> state_{State::Connecting};
  std::string host_;
  uint16_t port_ = 0;
  asio::ip::tcp::resolver resolver_;
  asio::ip::tcp::socket client;
  // Received bytes not yet cut into messages, and the target of every read.
  MessageFramer memStream;
  std::array<uint8_t, MAX_READ> byteBuffer{};
  const SocketLimits limits_;
  asio::steady_timer idle_;

  // Frames from the main thread wait in `outStream` while `writing` is on the wire.
  std::mutex writeLock_;
  std::vector<uint8_t> outStream;
  bool writeScheduled_ = false;
  bool warnedFull_ = false;
  std::vector<uint8_t> writing_;
  size_t inFlight_ = 0;  // writing_'s size while it is on the wire
};

}  // namespace vuz
