// The socket client on loopback against raw asio in the same run:
//  - receiving: 32-byte messages that a peer writes in large batches, delivered through the
//    NetworkManager's drain to a Lua "Network.OnSocket", against a bare asio client that only
//    cuts the same stream into messages;
//  - sending: messages built and sent from Lua (ByteBuffer, SendMessage), against a bare asio
//    program that writes one frame per message. Both count until the peer has every byte.
// Items per second are messages per second.
#include <benchmark/benchmark.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/manager_name.h"
#include "app/noti_const.h"
#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "net/network_manager.h"
#include "net/socket_command.h"
#include "scripting/lua_manager.h"

namespace {

using asio::ip::tcp;

constexpr size_t kPayload = 32;
constexpr size_t kFrame = kPayload + 2;
constexpr int kMessages = 100000;

// One accepted connection on 127.0.0.1: writes batches of frames on request, and counts
// every byte the client sends.
class LoopbackPeer {
 public:
  LoopbackPeer() : acceptor_(io_, {asio::ip::make_address_v4("127.0.0.1"), 0}) {
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackPeer() {
    {
      std::lock_guard lock(m_);
      quit_ = true;
    }
    cv_.notify_all();
    std::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_both, ec);
    thread_.join();
    if (reader_.joinable()) reader_.join();
  }
  int Port() const { return acceptor_.local_endpoint().port(); }

  // Has the peer write `count` frames, in writes of about 64 KiB.
  void Send(int count) {
    std::lock_guard lock(m_);
    toSend_ += count;
    cv_.notify_all();
  }
  // Waits until the client has sent `bytes` bytes in all.
  void AwaitReceived(size_t bytes) {
    while (received_.load(std::memory_order_acquire) < bytes) std::this_thread::yield();
  }
  size_t Received() const { return received_.load(); }

 private:
  void Run() {
    std::error_code ec;
    acceptor_.accept(socket_, ec);
    if (ec) return;
    socket_.set_option(tcp::no_delay(true), ec);
    reader_ = std::thread([this] {
      std::vector<uint8_t> in(1 << 16);
      std::error_code e;
      for (size_t n; (n = socket_.read_some(asio::buffer(in), e)) > 0 && !e;)
        received_.fetch_add(n, std::memory_order_release);
    });
    std::vector<uint8_t> batch;
    for (int i = 0; i < 1900; ++i) {
      uint8_t frame[kFrame] = {kPayload, 0, 0x07, 0x00};
      batch.insert(batch.end(), frame, frame + kFrame);
    }
    const int perBatch = static_cast<int>(batch.size() / kFrame);
    std::unique_lock lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return quit_ || toSend_ > 0; });
      if (quit_) return;
      int n = std::min(toSend_, perBatch);
      toSend_ -= n;
      lock.unlock();
      asio::write(socket_, asio::buffer(batch.data(), n * kFrame), ec);
      lock.lock();
      if (ec) return;
    }
  }

  asio::io_context io_;
  tcp::acceptor acceptor_;
  tcp::socket socket_{io_};
  std::thread thread_, reader_;
  std::mutex m_;
  std::condition_variable cv_;
  int toSend_ = 0;
  bool quit_ = false;
  std::atomic<size_t> received_{0};
};

// A headless engine with the script runtime and a NetworkManager connected to a peer.
struct Host {
  engine::Engine engine;
  LoopbackPeer peer;
  vuz::LuaManager* lua = nullptr;
  vuz::NetworkManager* net = nullptr;

  Host() {
    engine::SceneObject::Create("GameManager");
    vuz::AppFacade& f = vuz::AppFacade::Instance();
    f.RegisterCommand<vuz::SocketCommand>(vuz::NotiConst::DISPATCH_MESSAGE);
    lua = f.AddManager<vuz::LuaManager>(vuz::ManagerName::Lua);
    lua->State()->DoString(R"(
      Network = {}
      received = 0
      function Network.OnSocket(id, buffer) received = received + 1 end
      local payload = string.rep("p", 26)
      -- 2 + 4 + 26 = 32 bytes of payload per message.
      function SendMany(net, count)
        local B = Harnwick.ByteBuffer
        for i = 1, count do
          local b = B.New()
          b:WriteShort(7)
          b:WriteBytes(payload)
          net:SendMessage(b)
        end
      end
    )");
    net = f.AddManager<vuz::NetworkManager>(vuz::ManagerName::Network);
    vuz::AppConst::SocketAddress = "127.0.0.1";
    vuz::AppConst::SocketPort = peer.Port();
    net->SendConnect();
    while (Received() < 1) engine.RunFrame();  // the connect event
  }
  double Received() {
    lua_State* L = lua->State()->L();
    lua_getglobal(L, "received");
    double n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return n;
  }
  static Host& Get() {
    static Host* h = new Host();
    return *h;
  }
};

void BM_LuaOnSocketReceive(benchmark::State& s) {
  Host& h = Host::Get();
  for (auto _ : s) {
    double target = h.Received() + kMessages;
    h.peer.Send(kMessages);
    while (h.Received() < target) h.engine.RunFrame();
  }
  s.SetItemsProcessed(s.iterations() * kMessages);
}
BENCHMARK(BM_LuaOnSocketReceive)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same stream read by a bare asio client that only finds the messages in it.
void BM_RawFramingReceive(benchmark::State& s) {
  LoopbackPeer peer;
  asio::io_context io;
  tcp::socket sock(io);
  sock.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(peer.Port())});
  sock.set_option(tcp::no_delay(true));
  std::vector<uint8_t> in(8192), carry;
  for (auto _ : s) {
    peer.Send(kMessages);
    int got = 0;
    while (got < kMessages) {
      size_t n = sock.read_some(asio::buffer(in));
      carry.insert(carry.end(), in.begin(), in.begin() + n);
      size_t pos = 0;
      while (carry.size() - pos >= 2) {
        size_t len = carry[pos] | (size_t{carry[pos + 1]} << 8);
        if (carry.size() - pos - 2 < len) break;
        benchmark::DoNotOptimize(carry[pos + 2]);
        pos += 2 + len;
        ++got;
      }
      carry.erase(carry.begin(), carry.begin() + pos);
    }
  }
  s.SetItemsProcessed(s.iterations() * kMessages);
}
BENCHMARK(BM_RawFramingReceive)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kSends = 20000;

void BM_LuaSendMessage(benchmark::State& s) {
  Host& h = Host::Get();
  lua_State* L = h.lua->State()->L();
  for (auto _ : s) {
    size_t target = h.peer.Received() + kSends * kFrame;
    lua_getglobal(L, "SendMany");
    lua::PushObject(L, h.net);
    lua_pushinteger(L, kSends);
    if (lua_pcall(L, 2, 0, 0) != 0) {
      s.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      break;
    }
    h.peer.AwaitReceived(target);
  }
  s.SetItemsProcessed(s.iterations() * kSends);
}
BENCHMARK(BM_LuaSendMessage)->UseRealTime()->Unit(benchmark::kMillisecond);

// A bare asio program writing one frame per message.
void BM_RawAsioSend(benchmark::State& s) {
  LoopbackPeer peer;
  asio::io_context io;
  tcp::socket sock(io);
  sock.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(peer.Port())});
  sock.set_option(tcp::no_delay(true));
  uint8_t frame[kFrame] = {kPayload, 0, 0x07, 0x00};
  for (auto _ : s) {
    size_t target = peer.Received() + kSends * kFrame;
    for (int i = 0; i < kSends; ++i) asio::write(sock, asio::buffer(frame));
    peer.AwaitReceived(target);
  }
  s.SetItemsProcessed(s.iterations() * kSends);
}
BENCHMARK(BM_RawAsioSend)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_DrainOnly(benchmark::State& s) {
  Host& h = Host::Get();
  for (auto _ : s) {
    s.PauseTiming();
    for (int i = 0; i < kMessages; ++i)
      vuz::NetworkManager::AddEvent(7, vuz::ByteBuffer::Reader(std::vector<uint8_t>(32, 7)));
    s.ResumeTiming();
    // A drain hands over at most the frame's budget: as many as the frames it takes.
    while (h.net->PendingEvents() > 0) h.net->DrainEvents();
  }
  s.SetItemsProcessed(s.iterations() * kMessages);
}
BENCHMARK(BM_DrainOnly)->Unit(benchmark::kMillisecond);
}  // namespace
