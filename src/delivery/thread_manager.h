#pragma once
// The background file worker (registered as "ThreadManager"): one thread that takes queued
// ThreadEvents in order and starts the downloads of the update. Notices (the queued callback,
// then the facade message of the same name) run on background threads, so a callback must not
// touch the scene or the script runtime.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/manager.h"
#include "delivery/noti_data.h"
#include "delivery/thread_event.h"
#include "engine/web/download.h"

namespace engine {
class WebClient;
}

namespace vuz {

class ThreadManager : public Manager {
 public:
  using Callback = std::function<void(const NotiData&)>;
  // The notice of a download that ended without the file: its parameter is the local path.
  static constexpr const char* kDownloadFailed = "UpdateDownloadFailed";

  ~ThreadManager() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Any thread. "UpdateDownload" takes the URL, the local path and the digest; optionally
  // also the path the checked file goes to instead (the notices name the local path anyway)
  // and the engine::DownloadOptions of this download. `func` hears every notice of this event, its
  // download's end included, even when later events bring callbacks of their own; it also becomes
  // the callback of OnSyncEvent.
  void AddEvent(ThreadEvent ev, Callback func);
  // The newest callback, then the facade message named evName with body evParam.
  void OnSyncEvent(const NotiData& data);

  // Limits of every download, so that a stalled or endless one ends as a failure.
  engine::DownloadOptions downloadOptions = DefaultDownloadOptions();
  static engine::DownloadOptions DefaultDownloadOptions();

  // Events waiting for the worker (all managers share one queue).
  static size_t PendingEvents();

 private:
  struct Transfer;
  // An event with the callback it was queued with.
  struct Queued {
    ThreadEvent ev;
    Callback func;
  };

  void Run();
  void Handle(const Queued& q);
  // The event's own callback, then the facade message.
  static void Notify(const Callback& func, const NotiData& data);
  void OnDownloadFile(const std::vector<MessageBody>& evParams, const Callback& func);
  void OnDownloadEnded(const std::shared_ptr<Transfer>& t, const engine::DownloadResult& result);
  void StopWorker();
  void CancelDownloads();

  std::thread thread;
  std::atomic<bool> stopping{false};
  std::mutex funcLock;  // guards func; notices come from several threads
  Callback func;
  std::string currDownFile;
  engine::WebClient* client = nullptr;
  std::mutex transfersLock;
  std::vector<std::shared_ptr<Transfer>> transfers;

  // Recursive: a callback run by the worker may queue the next event. Never destroyed: exit
  // handlers would destroy them under a worker still waiting on them (a hang at exit).
  static std::recursive_mutex& m_lockObject;
  static std::condition_variable_any& eventQueued;
  static std::deque<Queued>& events;
  int exitStopper = 0;  // the ProcessExit stopper of the worker
};

}  // namespace vuz
