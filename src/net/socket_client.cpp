/*
 * Keeps one io_context running on its own thread and at most one current connection on it, which
 * SendConnect replaces.
 */
#include "net/socket_client.h"

#include <atomic>

#include "engine/log/log.h"

namespace vuz {

namespace {
// Unique in the process, so that events of every client ever made stay apart.
std::atomic<uint64_t> nextSerial{1};
}  // namespace

// The work guard keeps run() from returning while there is no connection.
SocketClient::SocketClient(SocketConnection::EventSink sink)
    : sink_(std::move(sink)), work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}

SocketClient::~SocketClient() {
  Close();
  work_.reset();
  // Makes run() return without waiting for pending work, so the join cannot hang on a slow peer.
  io_.stop();
  if (thread_.joinable()) thread_.join();
}

uint64_t SocketClient::SendConnect(const std::string& host, int port, const SocketLimits& limits) {
  Close();
  // Taken even when the port is refused, so the caller can still tell older connections' events by
  // their lower serials.
  uint64_t serial = nextSerial.fetch_add(1);
  if (port < 0 || port > 65535) {
    engine::Log::Error("SendConnect: port " + std::to_string(port) + " is out of range");
    return serial;
  }
  client = std::make_shared<SocketConnection>(io_, serial, sink_, limits);
  client->Start(host, static_cast<uint16_t>(port));
  return serial;
}

SocketClient::SendResult SocketClient::SendMessage(const std::vector<uint8_t>& frame) {
  if (!Connected()) return SendResult::NotConnected;
  return client->Write(frame) ? SendResult::Queued : SendResult::Full;
}

void SocketClient::Close() {
  if (client) client->Close();
  client.reset();
}

}  // namespace vuz
