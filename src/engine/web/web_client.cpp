/*
 * Runs HTTP(S) transfers and queued local reads on one thread. StartHttp, RunLocal and Cancel push
 * commands under mutex_; Run swaps the queue out, carries the commands out in order, then drives
 * libcurl's multi handle and passes each finished transfer to End, which reports to its sink.
 * Until libcurl is started the thread sleeps on wake_, afterwards in multi_poll, and Wake picks
 * the matching signal. The job list belongs to that thread, so other threads reach a transfer only
 * by its number.
 */
#include "engine/web/web_client.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <variant>

#include "engine/log/log.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/web/curl_library.h"
#include "engine/web/web_origin.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

CURLM* Multi(void* m) {
  return static_cast<CURLM*>(m);
}

// Rounds up, so a small positive limit never becomes 0, which libcurl reads as no limit: 0.0004 s
// gives 1 ms.
long Millis(double seconds) {
  return static_cast<long>(std::ceil(seconds * 1000));
}

std::string ResponseTooLarge(int64_t cap) {
  return "response larger than the limit of " + std::to_string(cap) + " bytes";
}

}  // namespace

// One HTTP(S) transfer, owned by its command while queued and by jobs_ once begun. The easy handle
// keeps raw pointers to the job, its error buffer and its POST body, so the job must stay at one
// address until easy_cleanup.
struct WebClient::Job {
  uint64_t id = 0;
  std::string url;
  HttpOptions options;
  std::shared_ptr<HttpSink> sink;
  const CurlLibrary* curl = nullptr;
  CURL* easy = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};
  int64_t received = 0;
  // Set by Begin, by each arriving piece and by a followed redirect; CheckStalls measures the
  // silence from here.
  Clock::time_point lastData;
  std::string failure;  // our own reason to stop: cap, stall, sink, cancel
  int redirects = 0;

  // Whether the answer now arriving is a redirect (which End follows or refuses).
  bool Redirecting() const {
    char* location = nullptr;
    curl->easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    return location != nullptr;
  }

  // libcurl's write callback. Returning less than the piece's size makes libcurl end the transfer
  // with a write error; the text left in failure is what End then reports.
  static size_t OnBody(char* data, size_t one, size_t n, void* self) {
    auto* job = static_cast<Job*>(self);
    size_t size = one * n;
    job->lastData = Clock::now();
    if (job->Redirecting()) return size;  // a redirect's own page is nobody's body
    curl_off_t expected = -1;
    job->curl->easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    int64_t cap = job->options.maxBytes;
    // The announced size is tested first, so an oversized body is refused at its first piece; the
    // running total catches a body whose size was not announced. With a cap of 1000 and 900
    // received, a piece of 200 makes 1100 and is refused whole.
    if (cap > 0 && (expected > cap || job->received + static_cast<int64_t>(size) > cap)) {
      job->failure = ResponseTooLarge(cap);
      return 0;
    }
    job->received += static_cast<int64_t>(size);
    std::lock_guard lock(job->sink->Mutex());
    if (!job->sink->Write(data, size, expected, &job->failure)) {
      if (job->failure.empty()) job->failure = "stopped by the receiver";
      return 0;
    }
    return size;
  }
};

// A transfer to begin, the number of a transfer to cancel, or a local read to run.
struct WebClient::Command {
  std::variant<std::unique_ptr<Job>, uint64_t, std::function<void(LocalReader&)>> what;
};

void HttpSink::RequestCancel() {
  std::lock_guard lock(mutex_);
  if (client_) client_->Cancel(job_);
}

WebClient::WebClient(MainThreadQueue* completions, bool inlineLocalReads)
    : completions_(completions), inlineLocalReads_(inlineLocalReads) {
  // Started in the constructor's body, when the members Run uses have been initialised.
  thread_ = std::thread([this] { Run(); });
}

WebClient::~WebClient() {
  bool viaCurl = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    viaCurl = curlStarted_;
  }
  Wake(viaCurl);
  // The thread gives up its easy handles in AbandonAll before it ends, so the multi handle is
  // cleaned up only after the join.
  thread_.join();
  if (multi_) curl_->multi_cleanup(Multi(multi_));
}

bool WebClient::HttpStarted() const {
  std::lock_guard lock(mutex_);
  return curlStarted_;
}

// Call with mutex_ free: it takes the lock itself, after the slow load, so callers of Push are not
// held up meanwhile.
bool WebClient::StartCurl() {
  std::string error;
  const CurlLibrary* curl = CurlLibrary::Get(&error);
  CURLM* multi = curl ? curl->multi_init() : nullptr;
  std::lock_guard lock(mutex_);
  if (!multi) {
    // Every HTTP(S) request of this client then fails with the reason; local reads go on.
    curlError_ = curl ? "libcurl cannot make a transfer set" : error;
    curlFailed_ = true;
    return false;
  }
  // Set under the same lock as curlStarted_, so whoever has seen that flag true may use both
  // pointers without the lock.
  curl_ = curl;
  multi_ = multi;
  curlStarted_ = true;
  return true;
}

// The caller reads the flag under mutex_ along with its change. A multi_wakeup sent before the
// thread reaches multi_poll is not lost: the next poll returns at once.
void WebClient::Wake(bool viaCurl) {
  if (viaCurl)
    curl_->multi_wakeup(Multi(multi_));
  else
    wake_.notify_one();
}

void WebClient::StartHttp(const std::string& url, const HttpOptions& options,
                          std::shared_ptr<HttpSink> sink) {
  auto job = std::make_unique<Job>();
  job->url = url;
  job->options = options;
  job->sink = sink;
  {
    std::lock_guard lock(mutex_);
    job->id = nextJob_++;
    // Counted before the push, so a WaitForTransfers right after StartHttp already waits for this
    // request.
    ++unfinishedHttp_;
  }
  {
    std::lock_guard lock(sink->Mutex());
    // Set before the push: the transfer may end on the client's thread at once and clear client_,
    // and a later write would leave the sink tied to an ended job.
    sink->client_ = this;
    sink->job_ = job->id;
  }
  Push(Command{std::move(job)});
}

void WebClient::ReadLocal(std::function<void(LocalReader&)> read) {
  // Inline, the read runs on the caller's thread and is over when ReadLocal returns; it does not
  // enter the pendingLocal_ count.
  if (inlineLocalReads_)
    read(reader_);
  else
    RunLocal(std::move(read));
}

void WebClient::RunLocal(std::function<void(LocalReader&)> job) {
  {
    std::lock_guard lock(localMutex_);
    ++pendingLocal_;
  }
  Push(Command{[this, job = std::move(job)](LocalReader& reader) {
    // The destructor lowers the count after the read has run, whichever way the read returns.
    struct Done {
      WebClient* client;
      ~Done() {
        std::lock_guard lock(client->localMutex_);
        --client->pendingLocal_;
        client->localDone_.notify_all();
      }
    } done{this};
    job(reader);
  }});
}

bool WebClient::WaitForLocalJobs(double maxSeconds) {
  std::unique_lock lock(localMutex_);
  return localDone_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                             [this] { return pendingLocal_ == 0; });
}

// False means there is no queue, and the work has been neither run nor kept.
bool WebClient::PostToMain(std::function<void()> work) {
  if (!completions_) return false;
  completions_->Post(std::move(work));
  return true;
}

// Counts begun transfers only; unfinishedHttp_ also covers those still queued.
size_t WebClient::ActiveTransfers() const {
  return active_.load();
}

void WebClient::Cancel(uint64_t job) {
  // Commands keep their order, so a cancel queued behind its own start finds the job already
  // begun. A number with no running job is ignored.
  Push(Command{job});
}

void WebClient::Push(Command command) {
  bool viaCurl = false;
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
    viaCurl = curlStarted_;
  }
  Wake(viaCurl);
}

void WebClient::Run() {
  std::vector<Command> commands;
  bool viaCurl = false;
  for (;;) {
    bool stop;
    {
      std::unique_lock lock(mutex_);
      if (!curlStarted_) {
        // libcurl (and its TLS set-up) waits for the first HTTP(S) request: a game that only
        // reads its own files never starts it.
        wake_.wait(lock, [this] { return stopping_ || !commands_.empty(); });
        bool http = std::any_of(commands_.begin(), commands_.end(), [](const Command& c) {
          return std::holds_alternative<std::unique_ptr<Job>>(c.what);
        });
        if (http && !stopping_ && !curlFailed_) {
          lock.unlock();
          viaCurl = StartCurl();
          continue;  // what came meanwhile woke nobody; it is taken with the rest
        }
      }
      // Takes the whole batch, so commands run without mutex_ and a sink or a read may push more
      // work.
      commands.swap(commands_);
      stop = stopping_;
    }
    if (stop) {
      AbandonAll(commands);
      return;
    }
    for (auto& c : commands) {
      if (auto* job = std::get_if<std::unique_ptr<Job>>(&c.what)) {
        Begin(std::move(*job));
      } else if (auto* id = std::get_if<uint64_t>(&c.what)) {
        auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](auto& j) { return j->id == *id; });
        if (it != jobs_.end()) {
          (*it)->failure = "cancelled";
          // CURLE_OK here only means that libcurl reported nothing; the failure text keeps End
          // from following a redirect and becomes the error.
          End(it->get(), CURLE_OK);
        }
      } else {
        std::get<std::function<void(LocalReader&)>>(c.what)(reader_);
      }
    }
    commands.clear();
    if (!viaCurl) continue;

    int running = 0;
    curl_->multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_->multi_info_read(Multi(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* job = nullptr;
      curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
      // The result is passed by value because End removes the handle, after which the message is
      // no longer valid.
      if (job) End(job, msg->data.result);
    }
    CheckStalls();
    // Stall limits are checked between polls, so poll often while any transfer has one.
    bool watch = std::any_of(jobs_.begin(), jobs_.end(),
                             [](auto& j) { return j->options.stallSeconds > 0; });
    curl_->multi_poll(Multi(multi_), nullptr, 0, watch ? 20 : 1000, nullptr);
  }
}

void WebClient::Begin(std::unique_ptr<Job> job) {
  // Without libcurl the job never enters jobs_, so it is finished here instead of in End.
  if (!curl_) {
    HttpOutcome outcome;
    outcome.error = curlError_;
    {
      std::lock_guard lock(job->sink->Mutex());
      job->sink->client_ = nullptr;
      job->sink->Finish(outcome);
    }
    HttpEnded();
    return;
  }
  job->curl = curl_;
  CURL* e = curl_->easy_init();
  job->easy = e;
  job->lastData = Clock::now();
  curl_->easy_setopt(e, CURLOPT_URL, job->url.c_str());
  curl_->easy_setopt(e, CURLOPT_PRIVATE, job.get());
  curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, job->errbuf);
  // Keeps libcurl from using signals for its timeouts, which a program with several threads needs.
  curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Job::OnBody);
  curl_->easy_setopt(e, CURLOPT_WRITEDATA, job.get());
  curl_->easy_setopt(e, CURLOPT_USERAGENT, "vuzozez");
  // Only HTTP(S). Redirects are followed by End, and only within the origin.
  curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!job->options.caFile.empty())
    curl_->easy_setopt(e, CURLOPT_CAINFO, job->options.caFile.c_str());
  if (job->options.timeoutSeconds > 0)
    curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(job->options.timeoutSeconds));
  // Lets libcurl refuse an announced size over the cap before any body; OnBody enforces the cap as
  // bytes arrive.
  if (job->options.maxBytes > 0)
    curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(job->options.maxBytes));
  if (!job->options.keepErrorBody) curl_->easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_->easy_setopt(e, CURLOPT_BUFFERSIZE, 64L * 1024);
  if (job->options.post) {
    curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(job->options.body.size()));
    // libcurl does not copy this body, it reads it from the job. The size is given explicitly, so
    // zero bytes in it do not cut it short.
    curl_->easy_setopt(e, CURLOPT_POSTFIELDS, job->options.body.data());
  }
  CURLMcode added = curl_->multi_add_handle(Multi(multi_), e);
  // Listed and counted even when adding failed, because End looks the job up in jobs_ and lowers
  // the count.
  jobs_.push_back(std::move(job));
  ++active_;
  if (added != CURLM_OK) {
    jobs_.back()->failure = curl_->multi_strerror(added);
    End(jobs_.back().get(), CURLE_OK);
  }
}

// True when the same job goes on under a new URL. False means either no redirect, with failure
// untouched, or a refused one, with the reason in failure for End to report.
bool WebClient::FollowRedirect(Job* job) {
  char* location = nullptr;
  curl_->easy_getinfo(job->easy, CURLINFO_REDIRECT_URL, &location);
  if (!location) return false;
  // Copied, since the string belongs to the easy handle, which is about to be reused.
  std::string to = location;
  if (!WebOrigin::MayRedirect(job->url, to)) {
    job->failure = "redirect to another origin refused: " + to.substr(0, 200);
    return false;
  }
  if (job->redirects >= kMaxRedirects) {
    job->failure = "more than " + std::to_string(kMaxRedirects) + " redirects";
    return false;
  }
  ++job->redirects;
  job->url = to;
  job->received = 0;
  job->lastData = Clock::now();
  // A finished handle starts again only after being removed and added back.
  curl_->multi_remove_handle(Multi(multi_), job->easy);
  curl_->easy_setopt(job->easy, CURLOPT_URL, job->url.c_str());
  if (curl_->multi_add_handle(Multi(multi_), job->easy) == CURLM_OK) return true;
  job->failure = "cannot follow the redirect to " + to.substr(0, 200);
  return false;
}

// The one way out for a begun transfer, short of shutdown: finished, cancelled, stalled or not
// added. Status and error text are read first, as they go with the easy handle.
void WebClient::End(Job* job, int curlCode) {
  if (curlCode == CURLE_OK && job->failure.empty() && FollowRedirect(job)) return;
  HttpOutcome outcome;
  curl_->easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &outcome.status);
  outcome.bytes = job->received;
  if (curlCode == CURLE_FILESIZE_EXCEEDED) job->failure = ResponseTooLarge(job->options.maxBytes);
  // Our own reason comes first, then the HTTP status, then libcurl's code. A 404 stopped by
  // CURLOPT_FAILONERROR thus reads "HTTP 404" and not libcurl's message.
  if (!job->failure.empty())
    outcome.error = job->failure;
  else if (outcome.status >= 400)
    outcome.error = "HTTP " + std::to_string(outcome.status);
  else if (curlCode != CURLE_OK)
    outcome.error =
        job->errbuf[0] ? job->errbuf : curl_->easy_strerror(static_cast<CURLcode>(curlCode));
  curl_->multi_remove_handle(Multi(multi_), job->easy);
  curl_->easy_cleanup(job->easy);

  auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](auto& j) { return j.get() == job; });
  std::unique_ptr<Job> owned = std::move(*it);
  jobs_.erase(it);
  --active_;
  {
    std::lock_guard lock(owned->sink->Mutex());
    // Cleared before Finish, so a RequestCancel made from inside it does nothing.
    owned->sink->client_ = nullptr;
    owned->sink->Finish(outcome);
  }
  // Comes after Finish, so when WaitForTransfers returns true the sinks have already been told.
  HttpEnded();
}

void WebClient::HttpEnded() {
  std::lock_guard lock(mutex_);
  --unfinishedHttp_;
  httpDone_.notify_all();
}

bool WebClient::WaitForTransfers(double maxSeconds) {
  std::unique_lock lock(mutex_);
  return httpDone_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                            [this] { return unfinishedHttp_ == 0; });
}

void WebClient::CheckStalls() {
  auto now = Clock::now();
  std::vector<Job*> stalled;
  for (auto& j : jobs_) {
    double limit = j->options.stallSeconds;
    if (limit > 0 && std::chrono::duration<double>(now - j->lastData).count() > limit) {
      j->failure = "stalled: no data for " + std::to_string(limit) + " s";
      stalled.push_back(j.get());
    }
  }
  // Ended in a second pass because End erases from jobs_, which would upset the loop above.
  for (Job* j : stalled) End(j, CURLE_OK);
}

// The thread's last act: running transfers, then the batch just taken, then late arrivals. If
// libcurl never started, jobs_ is empty and curl_ is not touched.
void WebClient::AbandonAll(std::vector<Command>& pending) {
  auto abandon = [](HttpSink& sink) {
    std::lock_guard lock(sink.Mutex());
    sink.client_ = nullptr;
    sink.Abandon();
  };
  for (auto& j : jobs_) {
    curl_->multi_remove_handle(Multi(multi_), j->easy);
    curl_->easy_cleanup(j->easy);
    abandon(*j->sink);
  }
  jobs_.clear();
  active_ = 0;
  for (auto& c : pending)
    if (auto* job = std::get_if<std::unique_ptr<Job>>(&c.what)) abandon(*(*job)->sink);
  pending.clear();
  // Work pushed while we were stopping still holds its sinks; let them go quietly too. Not
  // under mutex_: a sink's lock is taken before mutex_ elsewhere (RequestCancel).
  std::vector<Command> late;
  {
    std::lock_guard lock(mutex_);
    late.swap(commands_);
  }
  for (auto& c : late)
    if (auto* job = std::get_if<std::unique_ptr<Job>>(&c.what)) abandon(*(*job)->sink);
}

}  // namespace engine
