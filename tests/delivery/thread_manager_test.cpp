// The background file worker with a real worker thread and real downloads from the devserver.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/noti_const.h"
#include "delivery/thread_manager.h"
#include "delivery/util.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/web/dev_server_process.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

// The notices a callback heard, and on which thread.
struct Heard {
  // Callbacks come in on the worker thread while the test thread reads, so the list is only
  // touched under this lock.
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> notices;
  // Becomes true when a notice arrives on the thread that called Callback(), which in these tests
  // is the test thread.
  bool onMainThread = false;

  // The returned function keeps a pointer to this object, so the object must outlive every event
  // it was handed to. The thread id is taken now, on the caller's thread, and not when a notice
  // arrives. A notice without a value is stored as an empty string.
  ThreadManager::Callback Callback() {
    auto main = std::this_thread::get_id();
    return [this, main](const NotiData& d) {
      std::lock_guard lock(mutex);
      notices.emplace_back(d.evName, d.evParam.HasValue() ? d.evParam.ToString() : "");
      if (std::this_thread::get_id() == main) onMainThread = true;
    };
  }
  // Returns a copy made under the lock, so the caller can inspect it while the worker goes on
  // adding notices.
  std::vector<std::string> Named(const std::string& name) {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (auto& [n, p] : notices)
      if (n == name) out.push_back(p);
    return out;
  }
};

class ThreadManagerTest : public testsupport::EngineTest {
 protected:
  ThreadManagerTest() {
    fs::create_directories(served);
    worker = engine::SceneObject::Create("GameManager")->AddComponent<ThreadManager>();
    engine.RunFrame();  // starts the worker
  }
  // Frames with a little wall time each, until `done`.
  bool Until(const std::function<bool()>& done) {
    // The worker and the server run in real time, so the limit is 20 seconds of steady clock
    // instead of a number of frames. The short sleep keeps the loop from spinning.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so a missing target still differs from
  // "old".
  static std::string Read(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
  }
  // The worker expects the parameters in this order. An empty digest means the file is accepted
  // unchecked.
  ThreadEvent Download(const std::string& url, const std::string& file, const std::string& md5) {
    return ThreadEvent{NotiConst::UPDATE_DOWNLOAD, {url, file, md5}};
  }

  testsupport::TempDir dir;
  // Initialised from dir, so it must stay declared after it.
  std::string served = dir / "served";
  std::string target = dir / "data/lua/x.zbund";
  ThreadManager* worker = nullptr;
};

// Wake-ups of every thread of this process but the calling one, from /proc.
long OtherThreadsSwitches() {
  long total = 0;
  const std::string self = std::to_string(gettid());
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
  }
  return total;
}

// An idle worker used to wake every millisecond to look at the empty queue.
TEST_F(ThreadManagerTest, AnIdleWorkerSleepsAndStillTakesTheNextEvent) {
  const long before = OtherThreadsSwitches();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Waking every millisecond would give about 200 switches in this span; the limit of 20 leaves
  // room for other threads' occasional activity.
  EXPECT_LT(OtherThreadsSwitches() - before, 20);
  Heard heard;
  worker->AddEvent(ThreadEvent{NotiConst::UPDATE_EXTRACT, {}}, heard.Callback());
  EXPECT_TRUE(Until([&] { return heard.Named("UpdateExtract").size() == 1; }));
}

TEST_F(ThreadManagerTest, ExtractEventIsHandledOnTheWorkerAndItsOwnCallbackHears) {
  Heard first, second;
  worker->AddEvent(ThreadEvent{NotiConst::UPDATE_EXTRACT, {"a", "b"}}, first.Callback());
  // An event name the worker does not know yields no notice, so the wait below counts only the two
  // extract events. It must not block the event queued behind it either.
  worker->AddEvent(ThreadEvent{"SomethingElse", {}}, second.Callback());
  worker->AddEvent(ThreadEvent{NotiConst::UPDATE_EXTRACT, {}}, second.Callback());
  ASSERT_TRUE(Until([&] {
    return first.Named("UpdateExtract").size() + second.Named("UpdateExtract").size() == 2;
  }));
  EXPECT_EQ(first.Named("UpdateExtract"), std::vector<std::string>{""});
  EXPECT_EQ(second.Named("UpdateExtract"), std::vector<std::string>{""});
  EXPECT_FALSE(second.onMainThread);
  EXPECT_TRUE(log->Contains("Thread evParams: >>2", engine::LogLevel::Warning));
  EXPECT_TRUE(log->Contains("Thread evParams: >>0", engine::LogLevel::Warning));
  EXPECT_EQ(ThreadManager::PendingEvents(), 0u);
}

// A later event (from a script or the host) used to take over the callback, so the running
// download's end went to the newer one and the update routine waited for ever.
TEST_F(ThreadManagerTest, ADownloadsEndReachesTheCallbackOfItsOwnEvent) {
  Put(served + "/slow.bin", std::string(8 * 1024, 's'));
  Put(target, "old");
  // The delay and the small chunks, four for 8 KiB, keep the download running long enough for
  // another event to be queued behind it.
  webtest::DevServerProcess server(
      {"--content", served, "--delay-ms", "100", "--chunk-bytes", "2048"});
  Heard started, later;
  worker->AddEvent(Download(server.Url("/StreamingAssets/slow.bin"), target, ""),
                   started.Callback());
  // An empty queue means the worker has taken the download, so the next event arrives while that
  // is in progress.
  ASSERT_TRUE(Until([&] { return ThreadManager::PendingEvents() == 0; }));
  worker->AddEvent(ThreadEvent{NotiConst::UPDATE_EXTRACT, {}}, later.Callback());
  ASSERT_TRUE(Until([&] { return !started.Named("UpdateDownload").empty(); }));
  EXPECT_EQ(started.Named("UpdateDownload"), std::vector<std::string>{target});
  EXPECT_TRUE(later.Named("UpdateDownload").empty());
  EXPECT_TRUE(later.Named("UpdateProgress").empty());
  EXPECT_EQ(later.Named("UpdateExtract"), std::vector<std::string>{""});
}

TEST_F(ThreadManagerTest, DownloadIsCheckedThenMovedIntoPlace) {
  std::string bytes(300 * 1024, 'v');
  Put(served + "/lua/x.zbund", bytes);
  Put(target, "old");
  webtest::DevServerProcess server({"--content", served});
  const std::string url = server.Url("/StreamingAssets/lua/x.zbund");

  struct Case {
    std::string name;
    std::string md5;
    std::string url;
    bool ok;
  };
  // All cases share one target, so the failing ones come first: each must leave "old" in place,
  // and only the last may replace it.
  std::vector<Case> cases = {
      {"wrong digest", Util::md5("other"), url, false},
      {"not found", Util::md5(bytes), server.Url("/StreamingAssets/none"), false},
      {"no URL", "", "", false},
      {"matching digest", Util::md5(bytes), url, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard heard;
    worker->AddEvent(Download(c.url, target, c.md5), heard.Callback());
    ASSERT_TRUE(Until([&] {
      return !heard.Named("UpdateDownload").empty() ||
             !heard.Named(ThreadManager::kDownloadFailed).empty();
    }));
    // Success and failure both report the target path; only the name of the notice differs.
    EXPECT_EQ(heard.Named(c.ok ? "UpdateDownload" : ThreadManager::kDownloadFailed),
              std::vector<std::string>{target});
    EXPECT_EQ(Read(target), c.ok ? bytes : "old");
    // The download goes to this side file until its digest has been checked, and it must be gone
    // afterwards, whether it was moved into place or rejected.
    EXPECT_FALSE(fs::exists(target + ".unverified"));
    if (c.ok) {
      auto speeds = heard.Named("UpdateProgress");
      ASSERT_FALSE(speeds.empty());
      EXPECT_TRUE(speeds.back().ends_with(" kb/s")) << speeds.back();
    }
  }
}

TEST_F(ThreadManagerTest, DestroyedWhileDownloadingStopsAndJoinsAtOnce) {
  Put(served + "/slow.bin", std::string(64 * 1024, 's'));
  Put(target, "old");
  // The delay of 20 seconds is far beyond the 5 seconds allowed below, so a shutdown that waited
  // for the server's answer would fail the test.
  webtest::DevServerProcess server({"--content", served, "--delay-ms", "20000"});
  Heard heard;
  worker->AddEvent(Download(server.Url("/StreamingAssets/slow.bin"), target, ""), heard.Callback());
  ASSERT_TRUE(Until([&] { return ThreadManager::PendingEvents() == 0; }));
  // The event has left the queue, but the request may not be out yet; the pause gives it time to
  // be under way.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto began = std::chrono::steady_clock::now();
  engine::Destroy(worker);
  // Destroy takes effect in the frame that follows, so the measured time has to include this one.
  engine.RunFrame();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
  // Leaves time for a late notice, which would show that the worker had outlived its component.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(heard.Named("UpdateDownload").empty());
  EXPECT_TRUE(heard.Named(ThreadManager::kDownloadFailed).empty());
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(fs::exists(target + ".unverified"));
}

}  // namespace
}  // namespace vuz
