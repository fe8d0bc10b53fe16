/*
 * Runs real downloads against a dev server in a child process and checks what they report and what
 * they leave on disk. A download calls its progress and completion handlers from a background
 * thread; a Reports object collects them under a mutex while the test polls IsFinished(). The
 * rules checked throughout are that the target file changes only on success, that 100 percent is
 * reported only once it is in place, and that no temporary file stays behind. Cancelling, or
 * destroying the engine, ends a download without a completion.
 */
#include "engine/web/download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/web/dev_server_process.h"
#include "engine/web/frame_pump.h"
#include "engine/web/web_client.h"
#include "engine/web/web_test_support.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::Download;
using engine::DownloadOptions;
using engine::DownloadProgress;
using engine::DownloadResult;
using testsupport::TempDir;
using webtest::DevServerProcess;

constexpr size_t kSize = 300 * 1024;

// Everything one download reported, and on which threads.
struct Reports {
  // Handlers write from background threads while the test may be reading, so take this lock for
  // access to the fields below until the download has finished.
  std::mutex mutex;
  std::vector<DownloadProgress> progress;
  std::optional<DownloadResult> result;
  bool onMainThread = false;
  // The thread that creates the Reports object counts as the main one, so create it in the test
  // body.
  std::thread::id main = std::this_thread::get_id();

  // The handler keeps a pointer to this object, so the Reports must outlive the download that uses
  // it.
  Download::ProgressHandler OnProgress() {
    return [this](const DownloadProgress& p) {
      std::lock_guard lock(mutex);
      // Once set, the flag stays set, so a single call on the main thread is enough to fail the
      // check.
      onMainThread |= std::this_thread::get_id() == main;
      progress.push_back(p);
    };
  }
  Download::CompletionHandler OnComplete() {
    return [this](const DownloadResult& r) {
      std::lock_guard lock(mutex);
      onMainThread |= std::this_thread::get_id() == main;
      result = r;
    };
  }
  bool Completed() {
    std::lock_guard lock(mutex);
    return result.has_value();
  }
};

class DownloadTest : public testsupport::EngineTest {
 protected:
  // The served file is written once and shared by all tests of the suite, which only read it. What
  // a download writes goes to scratch, which is new for each test.
  static void SetUpTestSuite() {
    content_ = new TempDir;
    webtest::WriteFile(*content_ / "lua/lua.zbund", webtest::Pattern(kSize));
  }
  static void TearDownTestSuite() { delete content_; }

  // Starts a download from a server with `switches` into "target" and waits for its end.
  std::shared_ptr<Download> Run(std::vector<std::string> switches, Reports& reports,
                                DownloadOptions options = {}) {
    switches.insert(switches.begin(), {"--content", content_->path()});
    // The server lives until Run returns. That is long enough because Run waits for the download
    // to finish.
    DevServerProcess server(switches);
    auto download = Download::Start(server.Url("/StreamingAssets/lua/lua.zbund?v=20260101"),
                                    Target(), options, reports.OnProgress(), reports.OnComplete());
    // An ASSERT macro returns void and cannot be used in a function with a result, so a timeout is
    // recorded here and the caller goes on; check the reports afterwards.
    EXPECT_TRUE(webtest::WaitFor([&] { return download->IsFinished(); }));
    return download;
  }
  std::string Target() const { return scratch / "lua.zbund"; }
  // Only the target (if any) is left: no temporary file beside it.
  void ExpectNoTemporaryFiles() {
    for (auto& name : scratch.Names()) EXPECT_EQ(name, "lua.zbund");
  }

  static TempDir* content_;
  TempDir scratch;
};
TempDir* DownloadTest::content_ = nullptr;

TEST_F(DownloadTest, ProgressReachesFullOnlyOnceTheFileIsInPlace) {
  Reports reports;
  std::vector<bool> targetThereAtReport;
  // Chunks of 16384 bytes split the 307200 byte file into 19 pieces, which gives several progress
  // reports to look at.
  DevServerProcess server({"--content", content_->path(), "--chunk-bytes", "16384"});
  auto onProgress = reports.OnProgress();
  auto d = Download::Start(
      server.Url("/StreamingAssets/lua/lua.zbund"), Target(), {},
      [&](const DownloadProgress& p) {
        // Looks at the disk inside the callback, at the very moment of the report; checking after
        // the end could not tell the order of the rename and the last report.
        targetThereAtReport.push_back(std::filesystem::exists(Target()));
        onProgress(p);
      },
      reports.OnComplete());
  ASSERT_TRUE(webtest::WaitFor([&] { return d->IsFinished(); }));

  ASSERT_TRUE(reports.result);
  EXPECT_TRUE(reports.result->success) << reports.result->error;
  EXPECT_EQ(reports.result->status, 200);
  EXPECT_EQ(reports.result->bytes, static_cast<int64_t>(kSize));
  EXPECT_FALSE(reports.onMainThread);
  ASSERT_GT(reports.progress.size(), 2u);
  const DownloadProgress& last = reports.progress.back();
  EXPECT_EQ(last.percent, 100);
  EXPECT_EQ(last.received, static_cast<int64_t>(kSize));
  EXPECT_EQ(last.expected, last.received);
  EXPECT_TRUE(targetThereAtReport.back());
  // Covers all reports but the last: each is below 100 percent, comes before the file is in place
  // and has more bytes than the one before.
  for (size_t i = 0; i + 1 < reports.progress.size(); ++i) {
    EXPECT_LT(reports.progress[i].percent, 100);
    EXPECT_EQ(reports.progress[i].expected, static_cast<int64_t>(kSize));
    EXPECT_FALSE(targetThereAtReport[i]);
    if (i > 0) {
      EXPECT_GT(reports.progress[i].received, reports.progress[i - 1].received);
    }
  }
  EXPECT_EQ(webtest::ReadFile(Target()), webtest::Pattern(kSize));
  ExpectNoTemporaryFiles();
}

TEST_F(DownloadTest, UnknownSizeCompletesWithTheSizeKnownAtTheEnd) {
  Reports reports;
  Run({"--no-size", "--chunk-bytes", "65536"}, reports);
  ASSERT_TRUE(reports.result);
  EXPECT_TRUE(reports.result->success) << reports.result->error;
  ASSERT_GE(reports.progress.size(), 2u);
  for (size_t i = 0; i + 1 < reports.progress.size(); ++i) {
    // Without a size from the server the expected count is -1 and the percentage stays at 0; both
    // get their real values in the final report.
    EXPECT_EQ(reports.progress[i].expected, -1);
    EXPECT_EQ(reports.progress[i].percent, 0);
  }
  EXPECT_EQ(reports.progress.back().percent, 100);
  EXPECT_EQ(reports.progress.back().expected, static_cast<int64_t>(kSize));
  EXPECT_EQ(webtest::ReadFile(Target()), webtest::Pattern(kSize));
}

TEST_F(DownloadTest, FailuresLeaveTheTargetAsItWas) {
  DownloadOptions stall;
  stall.stallSeconds = 0.15;
  DownloadOptions overall;
  // With the stall limit at 0, only the overall limit can end this transfer, so the error text
  // must name the timeout.
  overall.stallSeconds = 0;
  overall.timeoutSeconds = 0.3;
  DownloadOptions capped;
  // Far below the 307200 bytes served, so the cap is certain to be hit.
  capped.maxBytes = 1000;
  // Named rather than `{}` in the table: GCC 12 at -O3 takes a braced member of an array
  // element for uninitialised.
  const DownloadOptions plain;
  struct Case {
    std::string name;
    std::vector<std::string> switches;
    DownloadOptions options;
    long status;
    std::string error;
  };
  const Case cases[] = {
      {"cut short", {"--cut-short"}, plain, 200, "transfer closed"},
      {"cut short without size", {"--cut-short", "--no-size"}, plain, 200, "transfer closed"},
      {"not found", {"--not-found"}, plain, 404, "HTTP 404"},
      {"stalled", {"--delay-ms", "700"}, stall, 200, "stalled"},
      {"too slow overall",
       {"--delay-ms", "100", "--chunk-bytes", "1024"},
       overall,
       200,
       "timed out"},
      {"too large", {}, capped, 200, "limit of 1000 bytes"},
  };
  for (const Case& c : cases) {
    // Puts an older file in place before each case. Finding it unchanged afterwards shows that the
    // failed download never touched the target.
    webtest::WriteFile(Target(), "installed");
    Reports reports;
    auto begin = std::chrono::steady_clock::now();
    Run(c.switches, reports, c.options);
    ASSERT_TRUE(reports.Completed()) << c.name;
    EXPECT_FALSE(reports.result->success) << c.name;
    EXPECT_NE(reports.result->error.find(c.error), std::string::npos)
        << c.name << ": " << reports.result->error;
    EXPECT_FALSE(reports.result->error.empty()) << c.name;
    EXPECT_EQ(reports.result->status, c.status) << c.name;
    for (auto& p : reports.progress) EXPECT_LT(p.percent, 100) << c.name;
    // The body of an error page must not be reported as progress.
    if (c.status == 404) {
      EXPECT_TRUE(reports.progress.empty()) << "error page counted as data";
    }
    EXPECT_TRUE(webtest::ReadFile(Target()) == "installed") << c.name;
    // Shows that the limits really cut a slow transfer short instead of waiting for its end.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3)) << c.name;
    ExpectNoTemporaryFiles();
  }
}

TEST_F(DownloadTest, StartProblemsAreReportedFromTheBackground) {
  DevServerProcess server({"--content", content_->path()});
  struct Case {
    std::string name, url, target, error;
  };
  // The three cases fail at different points: opening the temporary file, checking the URL's
  // scheme, and connecting to a port where no server is expected.
  const Case cases[] = {
      {"folder missing", server.Url("/StreamingAssets/lua/lua.zbund"), scratch / "no/such/x",
       "cannot write beside"},
      {"local URL", "file://" + (*content_ / "lua/lua.zbund"), Target(), "http:// or https://"},
      {"unreachable", "http://127.0.0.1:1/x", Target(), "Failed to connect to 127.0.0.1 port 1"},
  };
  for (const Case& c : cases) {
    Reports reports;
    // Start returns a download even for input that cannot work. The error arrives through the
    // completion handler, off the main thread, so callers have one path for all failures.
    auto d = Download::Start(c.url, c.target, {}, reports.OnProgress(), reports.OnComplete());
    ASSERT_TRUE(webtest::WaitFor([&] { return d->IsFinished(); })) << c.name;
    ASSERT_TRUE(reports.result) << c.name;
    EXPECT_FALSE(reports.result->success) << c.name;
    EXPECT_NE(reports.result->error.find(c.error), std::string::npos) << reports.result->error;
    EXPECT_FALSE(reports.onMainThread) << c.name;
    // No target existed beforehand, so the folder must still be empty, without a partial or
    // temporary file.
    EXPECT_TRUE(scratch.Names().empty()) << c.name;
  }
}

TEST_F(DownloadTest, CancelStopsReportsAndRemovesTheTemporaryFile) {
  DevServerProcess server(
      {"--content", content_->path(), "--delay-ms", "50", "--chunk-bytes", "4096"});
  webtest::WriteFile(Target(), "installed");
  Reports reports;
  std::atomic<int> after{0};
  std::atomic<bool> cancelled{false};
  auto onProgress = reports.OnProgress();
  auto d = Download::Start(
      server.Url("/StreamingAssets/lua/lua.zbund"), Target(), {},
      [&](const DownloadProgress& p) {
        if (cancelled) ++after;
        onProgress(p);
      },
      reports.OnComplete());
  // Waiting for two reports makes sure that the cancel lands in the middle of the transfer: in
  // chunks of 4096 bytes the file has 75 pieces.
  ASSERT_TRUE(webtest::WaitFor([&] {
    std::lock_guard lock(reports.mutex);
    return reports.progress.size() >= 2;
  }));
  d->Cancel();
  // Set only after Cancel() has returned, so a report still running during the call is not
  // counted; one that begins later is.
  cancelled = true;
  ASSERT_TRUE(webtest::WaitFor([&] { return d->IsFinished(); }));
  // Three times the server's 50 ms delay, enough for a late report to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(reports.Completed());
  EXPECT_EQ(webtest::ReadFile(Target()), "installed");
  ExpectNoTemporaryFiles();
}

TEST_F(DownloadTest, EngineGoingAwayEndsDownloadsSilently) {
  DevServerProcess server(
      {"--content", content_->path(), "--delay-ms", "100", "--chunk-bytes", "4096"});
  Reports reports;
  std::shared_ptr<Download> d;
  {
    // This engine is destroyed at the end of the block, while the download is still under way.
    engine::Engine inner;
    d = Download::Start(server.Url("/StreamingAssets/lua/lua.zbund"), Target(), {},
                        reports.OnProgress(), reports.OnComplete());
    ASSERT_TRUE(webtest::WaitFor([&] {
      std::lock_guard lock(reports.mutex);
      return !reports.progress.empty();
    }));
  }
  // There is no waiting here: destroying the engine must itself have ended the download.
  EXPECT_TRUE(d->IsFinished());
  // Read without the lock, which relies on the reports having stopped by now; the pause below
  // checks that no more arrive.
  size_t seen = reports.progress.size();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(reports.progress.size(), seen);
  EXPECT_FALSE(reports.Completed());
  d->Cancel();  // harmless once the client has gone
  EXPECT_TRUE(scratch.Names().empty());
}

TEST_F(DownloadTest, StandaloneClientServesDownloadsWithoutAnEngine) {
  DevServerProcess server({"--content", content_->path()});
  Reports reports;
  {
    engine::WebClient client;
    // This overload takes the client to use as an argument. The wait has to be inside the block,
    // because the client is destroyed at its end and must have finished the work by then.
    auto d = Download::Start(client, server.Url("/StreamingAssets/lua/lua.zbund"), Target(), {},
                             reports.OnProgress(), reports.OnComplete());
    ASSERT_TRUE(webtest::WaitFor([&] { return d->IsFinished(); }));
  }
  ASSERT_TRUE(reports.result);
  EXPECT_TRUE(reports.result->success) << reports.result->error;
  EXPECT_EQ(webtest::ReadFile(Target()).size(), kSize);
}

}  // namespace
