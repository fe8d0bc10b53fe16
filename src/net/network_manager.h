#pragma once
// The socket manager: owns the socket client, keeps the events that its io thread queues
// under a lock and hands them to the scripts every frame through "DispatchMessage". The
// start-up does not register it; scripts or the host add it when they want a socket.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/manager.h"
#include "lua/lua_value.h"
#include "net/byte_buffer.h"
#include "net/net_event.h"
#include "net/socket_limits.h"

namespace vuz {

class SocketClient;

class NetworkManager : public Manager {
 public:
  NetworkManager();
  ~NetworkManager() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // "Network"."Start" and "Network"."Unload" of the scripts.
  void OnInit();
  void Unload();
  // "Network".func with the arguments; its results.
  lua::LuaResults CallMethod(const std::string& func, const std::vector<lua::LuaValue>& args);

  // Queues an event for the next drain; any thread.
  static void AddEvent(int id, std::shared_ptr<ByteBuffer> data);
  // Connects to AppConst.SocketAddress and AppConst.SocketPort; the previous connection is
  // closed first and its undelivered events are dropped.
  void SendConnect();
  // Sends the buffer's bytes as one message, then closes the buffer (also when it is not
  // sent). A payload must hold 2 to 65,535 bytes. False when the message is not sent: too
  // short or long, no connection (logged once until the next connection), or the send limit
  // reached (a warning once per connection).
  bool SendMessage(const std::shared_ptr<ByteBuffer>& buffer);

  // Hands the queued events to the scripts, as many as were waiting when it began but at most
  // limits.drainPerFrame; the rest wait for the next frames, in order.
  void DrainEvents();

  // Taken from the settings when the manager wakes; a connection keeps the limits it began with.
  SocketLimits limits;
  // Events waiting in the queue.
  static size_t PendingEvents();

 private:
  static void QueueEvents(std::vector<NetEvent>&& events);
  // Events of connections before `serial` are not delivered any more.
  static void DropBefore(uint64_t serial);
  static bool Deliverable(const NetEvent& e);

  std::unique_ptr<SocketClient> socket;
  // "client.connected----->>false" was logged since the last connect.
  bool loggedNotConnected_ = false;
  static std::mutex m_lockObject;
  static std::deque<NetEvent> mEvents;
  // Connections with a lower serial are closed: their events are stale.
  static uint64_t liveFrom_;
};

}  // namespace vuz
