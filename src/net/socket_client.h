#pragma once
// The game's TCP client: one io thread for the client's whole life and the current
// connection. Connecting again ends the old connection quietly. Destroying the client
// stops and joins the io thread first, so no completion outlives it.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "net/socket_connection.h"

namespace vuz {

class SocketClient {
 public:
  static constexpr size_t MAX_READ = SocketConnection::MAX_READ;

  explicit SocketClient(SocketConnection::EventSink sink);
  ~SocketClient();
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  // Ends the current connection and starts one to host:port. Returns the new connection's
  // serial, which tags its events; a port out of range is logged and starts nothing.
  uint64_t SendConnect(const std::string& host, int port, const SocketLimits& limits = {});
  enum class SendResult { Queued, NotConnected, Full };
  // Queues one whole frame, unless no connection is established or the send limit is reached.
  SendResult SendMessage(const std::vector<uint8_t>& frame);
  // Ends the current connection without an event.
  void Close();
  bool Connected() const { return client && client->Connected(); }

 private:
  SocketConnection::EventSink sink_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::shared_ptr<SocketConnection> client;
  std::thread thread_;
};

}  // namespace vuz
