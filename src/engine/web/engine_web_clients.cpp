// Gives every engine its own web client and destroys it with the engine.
#include <mutex>
#include <unordered_map>

#include "engine/loop/engine.h"
#include "engine/web/web_client.h"

namespace engine {
namespace {

constexpr double kLocalJobWaitSeconds = 5;

std::mutex g_mutex;
std::unordered_map<Engine*, WebClient*> g_clients;

// Lives inside a hook of the engine, so it goes when the engine drops its hooks: after the
// scene, before the main-thread queue. Its client's thread is joined while the queue still
// stands, so nothing is posted into a dead engine.
struct ClientOwner {
  Engine* engine;
  std::unique_ptr<WebClient> client;
  ~ClientOwner() {
    if (!client) return;
    {
      std::lock_guard lock(g_mutex);
      g_clients.erase(engine);
    }
    client.reset();
  }
};

}  // namespace

WebClient& WebClient::Of(Engine& engine) {
  std::lock_guard lock(g_mutex);
  auto it = g_clients.find(&engine);
  if (it != g_clients.end()) return *it->second;
  auto owner = std::make_shared<ClientOwner>();
  owner->engine = &engine;
  const bool exact = engine.Options().headless || engine.Options().repeatable;
  owner->client = std::make_unique<WebClient>(&engine.Queue(), exact);
  WebClient* client = owner->client.get();
  g_clients[&engine] = client;
  // Headless frames take no wall time, so a local read must be done by the frame's end to
  // arrive in the next one: headless clients read at once, and this wait covers the others.
  engine.AddHook(Phase::EndOfFrame, [owner, exact] {
    if (exact && owner->client) owner->client->WaitForLocalJobs(kLocalJobWaitSeconds);
  });
  return *client;
}

bool WebClient::WaitForTransfersOf(Engine& engine, double maxSeconds) {
  WebClient* client = nullptr;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_clients.find(&engine);
    if (it == g_clients.end()) return true;
    client = it->second;
  }
  return client->WaitForTransfers(maxSeconds);
}

WebClient& WebClient::Current() {
  return Of(Engine::Current());
}

}  // namespace engine
