#include "net/network_manager.h"

#include <algorithm>
#include <iterator>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/noti_const.h"
#include "delivery/util.h"
#include "engine/core/component_registry.h"
#include "engine/core/weak_ref.h"
#include "engine/log/log.h"
#include "engine/replay/recorded_messages.h"
#include "net/message_framer.h"
#include "net/socket_client.h"
#include "net/socket_message.h"

namespace vuz {

std::mutex NetworkManager::m_lockObject;
std::deque<NetEvent> NetworkManager::mEvents;
uint64_t NetworkManager::liveFrom_ = 0;

NetworkManager::NetworkManager() = default;

// The io thread is joined here at the latest, before anything it could reach goes.
NetworkManager::~NetworkManager() {
  socket.reset();
}

void NetworkManager::Awake() {
  limits = SocketLimits::Current();
  socket = std::make_unique<SocketClient>(&NetworkManager::QueueEvents);
}

void NetworkManager::Update() {
  DrainEvents();
}

void NetworkManager::OnDestroy() {
  if (socket) {
    // This joins the io thread, so no batch can arrive behind the erase below.
    socket.reset();
    // Whatever the closed connections left behind has no one to go to.
    std::lock_guard lock(m_lockObject);
    // Source 0 marks events from AddEvent; they stay in the static queue for whichever manager
    // drains next.
    std::erase_if(mEvents, [](const NetEvent& e) { return e.source != 0; });
  }
  engine::Log::Info("~NetworkManager was destroy");
}

void NetworkManager::OnInit() {
  CallMethod("Start", {});
}

void NetworkManager::Unload() {
  CallMethod("Unload", {});
}

lua::LuaResults NetworkManager::CallMethod(const std::string& func,
                                           const std::vector<lua::LuaValue>& args) {
  return Util::CallMethod("Network", func, args);
}

void NetworkManager::AddEvent(int id, std::shared_ptr<ByteBuffer> data) {
  std::lock_guard lock(m_lockObject);
  mEvents.push_back({id, std::move(data), 0});
}

void NetworkManager::QueueEvents(std::vector<NetEvent>&& events) {
  std::lock_guard lock(m_lockObject);
  for (NetEvent& e : events) mEvents.push_back(std::move(e));
}

size_t NetworkManager::PendingEvents() {
  std::lock_guard lock(m_lockObject);
  return mEvents.size();
}

// With serial 5, events of connections 1 to 4 go, while source 0 and 5 stay. Connection 5 may
// already have queued something, because its io work starts before this call.
void NetworkManager::DropBefore(uint64_t serial) {
  std::lock_guard lock(m_lockObject);
  liveFrom_ = serial;
  std::erase_if(mEvents,
                [serial](const NetEvent& e) { return e.source != 0 && e.source < serial; });
}

// Checked again at delivery because an old connection can still queue a batch after DropBefore has
// swept, and a batch already swapped out is beyond that sweep.
bool NetworkManager::Deliverable(const NetEvent& e) {
  return e.source == 0 || e.source >= liveFrom_;
}

namespace {

engine::RecordedMessages& Recorded() {
  return engine::RecordedMessages::Current();
}

// A replay hands over the recorded socket messages among the scripts' own, where they came.
void MergePlayed(std::deque<NetEvent>& batch, uint64_t source) {
  std::vector<engine::RecordedMessage> played = Recorded().Take();
  if (played.empty()) return;
  std::deque<NetEvent> merged;
  uint32_t own = 0;
  for (engine::RecordedMessage& m : played) {
    while (own < m.after && !batch.empty()) {
      merged.push_back(std::move(batch.front()));
      batch.pop_front();
      ++own;
    }
    std::shared_ptr<ByteBuffer> data;
    if (m.bytes) {
      data = ByteBuffer::Reader(std::move(*m.bytes));
      for (uint32_t i = 0; i < m.readFrom; ++i) data->ReadByte();
    }
    merged.push_back({m.id, std::move(data), source});
  }
  for (NetEvent& e : batch) merged.push_back(std::move(e));
  batch = std::move(merged);
}

engine::RecordedMessage Recording(const NetEvent& e, uint32_t after) {
  engine::RecordedMessage m{e.id, after, std::nullopt, 0};
  if (e.data && !e.data->IsClosed()) {
    m.bytes = e.data->ToBytes();
    m.readFrom = uint32_t(m.bytes->size() - e.data->Remaining());
  }
  return m;
}

}  // namespace

void NetworkManager::SendConnect() {
  if (!socket) return;
  if (Recorded().Replaying()) return;  // the peer's messages come from the recording
  uint64_t serial = socket->SendConnect(AppConst::SocketAddress, AppConst::SocketPort, limits);
  DropBefore(serial);
  loggedNotConnected_ = false;
}

bool NetworkManager::SendMessage(const std::shared_ptr<ByteBuffer>& buffer) {
  if (!buffer) return false;
  if (Recorded().Replaying()) {  // the peer is not there: its answers are in the recording
    buffer->Close();
    return false;
  }
  std::vector<uint8_t> bytes = buffer->ToBytes();
  std::vector<uint8_t> frame;
  bool sent = false;
  if (!MessageFramer::Frame(bytes.data(), bytes.size(), &frame)) {
    engine::Log::Warning("SendMessage refused a message of " + std::to_string(bytes.size()) +
                         " bytes: a message holds 2 to 65535 bytes");
  } else {
    auto result = socket ? socket->SendMessage(frame) : SocketClient::SendResult::NotConnected;
    sent = result == SocketClient::SendResult::Queued;
    // Once per change of state: a script that keeps sending after a close would fill the log.
    if (result == SocketClient::SendResult::NotConnected && !loggedNotConnected_)
      engine::Log::Warning("client.connected----->>false");
    if (result == SocketClient::SendResult::NotConnected) loggedNotConnected_ = true;
  }
  buffer->Close();
  return sent;
}

void NetworkManager::DrainEvents() {
  std::deque<NetEvent> batch;
  {
    std::lock_guard lock(m_lockObject);
    size_t n = std::min(mEvents.size(), std::max<size_t>(limits.drainPerFrame, 1));
    std::move(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(n),
              std::back_inserter(batch));
    mEvents.erase(mEvents.begin(), mEvents.begin() + static_cast<std::ptrdiff_t>(n));
  }
  engine::RecordedMessages& recorded = Recorded();
  if (recorded.Replaying()) MergePlayed(batch, UINT64_MAX);
  uint32_t own = 0;  // the scripts' own events handed over so far
  engine::WeakRef<NetworkManager> self = this;
  AppFacade& f = facade();
  while (!batch.empty()) {
    NetEvent e = std::move(batch.front());
    batch.pop_front();
    // A script may have connected again, or destroyed us, in an earlier event of this batch.
    if (!Deliverable(e)) continue;
    if (e.source == 0)
      ++own;
    else if (recorded.Tapping())
      recorded.Handed(Recording(e, own));
    f.SendMessageCommand(NotiConst::DISPATCH_MESSAGE, SocketMessage::Body(e.id, std::move(e.data)));
    if (!self) break;
  }
  if (batch.empty()) return;
  // Events the scripts queued themselves wait for the next drain, ahead of newer ones.
  std::lock_guard lock(m_lockObject);
  for (auto it = batch.rbegin(); it != batch.rend(); ++it)
    if (it->source == 0) mEvents.push_front(std::move(*it));
}

VUZ_REGISTER_COMPONENT(NetworkManager, Manager) {}

}  // namespace vuz
