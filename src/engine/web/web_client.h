#pragma once
// Runs every HTTP(S) transfer of one engine on one background thread through one libcurl multi
// handle (made at the first such transfer), and the reads of local URLs on the same thread. That
// thread is the engine's one worker for other local jobs too (RunLocal): the audio device's
// opening, long clips' decodes, asynchronous templates' JSON.
// Destroying it stops the transfers in flight without reporting them and joins the thread. Each
// engine gets its own client, made on first use and destroyed with the engine, so no completion is
// ever posted to a dead engine.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/http_transfer.h"
#include "engine/web/local_reader.h"

namespace engine {

class Engine;
class MainThreadQueue;
struct CurlLibrary;

class WebClient {
 public:
  // `completions`: where PostToMain sends work; nullptr for clients without an engine.
  // `inlineLocalReads`: ReadLocal runs in the caller at once (headless frames would wait for
  // the read at the end of the frame anyway), saving two thread hand-overs per read.
  explicit WebClient(MainThreadQueue* completions = nullptr, bool inlineLocalReads = false);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The client of `engine` (of the current engine); the first call must be on its main thread.
  static WebClient& Of(Engine& engine);
  static WebClient& Current();

  static constexpr int kMaxRedirects = 8;
  // Starts a GET of an http:// or https:// URL. Redirects are followed to the same origin, or
  // from http to https on the same host, at most kMaxRedirects times; others fail the transfer.
  void StartHttp(const std::string& url, const HttpOptions& options,
                 std::shared_ptr<HttpSink> sink);
  // Runs `job` on the client thread, with the thread's reader of local URLs.
  void RunLocal(std::function<void(LocalReader&)> job);
  // A read of a local URL that only posts its result: at once with inline local reads (see
  // above), else on the client thread like RunLocal.
  void ReadLocal(std::function<void(LocalReader&)> read);
  // Waits until every local job handed over so far has run (and posted its result), at most
  // `maxSeconds`; false when some are still running. Headless frames use it, so that a local
  // read started in one frame is delivered in the next, however fast the frames run.
  bool WaitForLocalJobs(double maxSeconds);
  // Hands `work` to the engine's main thread; false (work dropped) without an engine.
  bool PostToMain(std::function<void()> work);

  size_t ActiveTransfers() const;
  // Waits until every HTTP(S) request started so far has ended, at most `maxSeconds`; false
  // when some are still on their way. A quitting game gives its last reports this long.
  bool WaitForTransfers(double maxSeconds);
  // The same for the client of `engine`, if it has one (true when it has none).
  static bool WaitForTransfersOf(Engine& engine, double maxSeconds);
  // True once the first HTTP(S) request started libcurl; local reads never do.
  bool HttpStarted() const;

 private:
  friend class HttpSink;
  struct Job;
  struct Command;

  void Cancel(uint64_t job);
  void Push(Command command);
  bool StartCurl();
  void Wake(bool viaCurl);
  void Run();
  void TakeCommands(std::vector<Command>& out);
  void Begin(std::unique_ptr<Job> job);
  void End(Job* job, int curlCode);
  void HttpEnded();
  // Restarts `job` at its answer's redirect target when it may go there; false otherwise
  // (with the job's failure set when the redirect is refused).
  bool FollowRedirect(Job* job);
  void CheckStalls();
  void AbandonAll(std::vector<Command>& pending);

  MainThreadQueue* completions_;
  const bool inlineLocalReads_;
  const CurlLibrary* curl_ =
      nullptr;             // loaded at the first HTTP(S) request; set once, under mutex_
  void* multi_ = nullptr;  // CURLM*, kept out of the header; set once, under mutex_
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the client thread's wake-up until libcurl runs
  std::condition_variable httpDone_;
  size_t unfinishedHttp_ = 0;  // started and not yet ended; under mutex_
  std::vector<Command> commands_;
  bool stopping_ = false;
  bool curlStarted_ = false;
  bool curlFailed_ = false;  // libcurl could not be loaded: HTTP(S) requests fail with curlError_
  std::string curlError_;
  uint64_t nextJob_ = 1;
  std::vector<std::unique_ptr<Job>> jobs_;  // client thread only
  std::atomic<size_t> active_{0};
  LocalReader reader_;  // client thread only, or the caller's with inline local reads
  std::mutex localMutex_;
  std::condition_variable localDone_;
  size_t pendingLocal_ = 0;  // under localMutex_
  std::thread thread_;
};

}  // namespace engine
