#include "delivery/thread_manager.h"

#include <cstdio>
#include <filesystem>

#include "app/app_facade.h"
#include "app/noti_const.h"
#include "delivery/file_list.h"
#include "delivery/temporary_names.h"
#include "delivery/test_exit_point.h"
#include "delivery/util.h"
#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "engine/platform/process_exit.h"
#include "engine/web/web_client.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A missing or empty parameter becomes "", which OnDownloadFile refuses for the URL and the path
// but takes as "no digest" for the third.
std::string Param(const std::vector<MessageBody>& params, size_t i) {
  if (i >= params.size() || !params[i].HasValue()) return {};
  if (const std::string* s = params[i].As<std::string>()) return *s;
  return params[i].ToString();
}

}  // namespace

std::recursive_mutex& ThreadManager::m_lockObject = *new std::recursive_mutex;
std::condition_variable_any& ThreadManager::eventQueued = *new std::condition_variable_any;
std::deque<ThreadManager::Queued>& ThreadManager::events = *new std::deque<Queued>;

struct ThreadManager::Transfer {
  std::string url;
  std::string file;
  std::string target;
  std::string staging;
  std::string md5;
  ThreadManager::Callback func;  // of the event that started it
  Clock::time_point started;     // the download's stopwatch
  std::shared_ptr<engine::Download> download;
};

engine::DownloadOptions ThreadManager::DefaultDownloadOptions() {
  engine::DownloadOptions o;
  o.stallSeconds = 30;
  o.timeoutSeconds = 600;
  return o;
}

size_t ThreadManager::PendingEvents() {
  std::lock_guard lock(m_lockObject);
  return events.size();
}

ThreadManager::~ThreadManager() {
  engine::ProcessExit::RemoveStopper(exitStopper);
  StopWorker();
  CancelDownloads();
}

void ThreadManager::Awake() {
  // The engine's client must first be taken on the main thread; the worker uses it later.
  client = &engine::WebClient::Current();
}

void ThreadManager::Start() {
  if (!thread.joinable()) thread = std::thread([this] { Run(); });
  if (!exitStopper) exitStopper = engine::ProcessExit::AddStopper([this] { StopWorker(); });
}

void ThreadManager::OnDestroy() {
  engine::ProcessExit::RemoveStopper(exitStopper);
  exitStopper = 0;
  StopWorker();
  CancelDownloads();
}

void ThreadManager::StopWorker() {
  {
    // Under the queue's lock, so that a worker between its test and its wait still hears it.
    std::lock_guard lock(m_lockObject);
    stopping = true;
  }
  eventQueued.notify_all();
  if (thread.joinable()) thread.join();
}

void ThreadManager::CancelDownloads() {
  std::vector<std::shared_ptr<Transfer>> running;
  {
    std::lock_guard lock(transfersLock);
    // Leaves the shared list empty while the local one keeps the transfers alive; a later erase in
    // OnDownloadEnded then simply finds nothing.
    running.swap(transfers);
  }
  // Outside the lock: Cancel waits for a report in progress, which may take the lock itself.
  for (auto& t : running) {
    if (t->download) t->download->Cancel();
    std::error_code ec;
    fs::remove(t->staging, ec);
  }
}

void ThreadManager::AddEvent(ThreadEvent ev, Callback f) {
  std::lock_guard lock(m_lockObject);
  {
    std::lock_guard fl(funcLock);
    // Copied, because f is moved into the queue below.
    func = f;
  }
  events.push_back(Queued{std::move(ev), std::move(f)});
  eventQueued.notify_all();  // every manager's worker waits on the shared queue
}

void ThreadManager::OnSyncEvent(const NotiData& data) {
  Callback f;
  {
    std::lock_guard fl(funcLock);
    // Copied out so that the callback runs with funcLock free and may itself call AddEvent, which
    // takes that lock.
    f = func;
  }
  Notify(f, data);
}

void ThreadManager::Notify(const Callback& f, const NotiData& data) {
  if (f) f(data);
  AppFacade::Instance().SendMessageCommand(data.evName, data.evParam);
}

void ThreadManager::Run() {
  std::unique_lock lock(m_lockObject);
  for (;;) {
    // Asleep until an event comes or the manager goes: no wake-ups while the queue is idle.
    eventQueued.wait(lock, [this] { return stopping || !events.empty(); });
    // Tested before the queue is touched, so events still waiting stay there for another manager's
    // worker.
    if (stopping) return;
    // Moved out and popped before handling, since a callback may add to the queue, and an event
    // that throws is not tried again.
    Queued q = std::move(events.front());
    events.pop_front();
    // An exception leaving the thread function would end the process; here it costs one event and
    // the loop goes on.
    try {
      Handle(q);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
    }
  }
}

void ThreadManager::Handle(const Queued& q) {
  const ThreadEvent& ev = q.ev;
  if (ev.Key == NotiConst::UPDATE_EXTRACT) {
    engine::Log::Warning("Thread evParams: >>" + std::to_string(ev.evParams.size()));
    Notify(q.func, NotiData(NotiConst::UPDATE_EXTRACT, MessageBody()));
  } else if (ev.Key == NotiConst::UPDATE_DOWNLOAD) {
    OnDownloadFile(ev.evParams, q.func);
  }
}

void ThreadManager::OnDownloadFile(const std::vector<MessageBody>& evParams, const Callback& func) {
  auto t = std::make_shared<Transfer>();
  t->func = func;
  t->url = Param(evParams, 0);
  t->file = Param(evParams, 1);
  t->md5 = Param(evParams, 2);
  // Where the checked bytes go (the update's staging folder); the notices still name `file`.
  t->target = Param(evParams, 3);
  if (t->target.empty()) t->target = t->file;
  engine::DownloadOptions options = downloadOptions;
  if (evParams.size() > 4)
    if (const auto* o = evParams[4].As<engine::DownloadOptions>()) options = *o;
  // Beside the target, so that the checked file is renamed into place on the same disk.
  t->staging = t->target + TemporaryNames::kUnverifiedSuffix;
  t->started = Clock::now();
  currDownFile = t->file;
  if (t->url.empty() || t->file.empty()) {
    engine::Log::Error("UpdateDownload needs a URL and a local path");
    Notify(t->func, NotiData(kDownloadFailed, t->file));
    return;
  }
  {
    std::lock_guard lock(transfersLock);
    transfers.push_back(t);
  }
  auto onProgress = [t](const engine::DownloadProgress& p) {
    double seconds = std::chrono::duration<double>(Clock::now() - t->started).count();
    double speed = static_cast<double>(p.received) * 0.0009765625 / std::max(seconds, 1e-3);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f kb/s", speed);
    Notify(t->func, NotiData(NotiConst::UPDATE_PROGRESS, std::string(text)));
    TestExitPoint::Reached("download-progress");
  };
  auto onComplete = [this, t](const engine::DownloadResult& r) { OnDownloadEnded(t, r); };
  try {
    auto d = engine::Download::Start(*client, t->url, t->staging, options, onProgress, onComplete);
    std::lock_guard lock(transfersLock);
    t->download = std::move(d);
  } catch (const std::exception& e) {
    engine::Log::Error("download of " + FileList::ForLog(t->url) + " could not start: " + e.what());
    OnDownloadEnded(t, engine::DownloadResult{false, 0, e.what(), 0});
  }
}

void ThreadManager::OnDownloadEnded(const std::shared_ptr<Transfer>& t,
                                    const engine::DownloadResult& result) {
  // Listed until the notice has gone out, so that cancelling at teardown waits for this.
  struct Unlist {
    ThreadManager* self;
    const std::shared_ptr<Transfer>& t;
    ~Unlist() {
      std::lock_guard lock(self->transfersLock);
      std::erase(self->transfers, t);
    }
  } unlist{this, t};
  std::error_code ec;
  std::string failure;
  if (!result.success) {
    failure = result.error.empty() ? "HTTP status " + std::to_string(result.status) : result.error;
  } else if (!t->md5.empty()) {
    try {
      std::string got = Util::md5file(t->staging);
      if (got != t->md5) failure = "digest " + got + " where the file list says " + t->md5;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (failure.empty()) {
    fs::rename(t->staging, t->target, ec);
    if (ec) failure = "cannot move it into place: " + ec.message();
  }
  if (!failure.empty()) {
    fs::remove(t->staging, ec);
    engine::Log::Error("download of " + FileList::ForLog(t->url) + " to " +
                       FileList::ForLog(t->file) + " failed: " + failure);
    Notify(t->func, NotiData(kDownloadFailed, t->file));
    return;
  }
  Notify(t->func, NotiData(NotiConst::UPDATE_DOWNLOAD, t->file));
}

VUZ_REGISTER_COMPONENT(ThreadManager, Manager) {}

}  // namespace vuz
