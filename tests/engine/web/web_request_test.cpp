/*
 * Drives web requests from start to end against a dev server in a child process, local files and
 * zip entries, and checks what the caller gets to see. A request works in the background but
 * settles only while the engine runs a frame, so the tests alternate between running frames and
 * asking whether it is done. The suite shares one server and one content folder, both read-only to
 * the tests; a test that needs TLS or a delayed answer starts a server of its own. Timing tests
 * choose their limits well apart from the server's delay, so that only the expected cause can end
 * the wait.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/assets/zip_archive.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/web/dev_server_process.h"
#include "engine/web/frame_pump.h"
#include "engine/web/web_client.h"
#include "engine/web/web_test_support.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::WebRequest;
using testsupport::TempDir;
using webtest::DevServerProcess;

// A port nothing listens on: bound once by us, then closed.
int ClosedPort() {
  // The socket is bound but never listens, so a later connection to its port is refused.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed sin_port asks the kernel to choose a free port.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  // Reads back the port the kernel chose; it comes in network byte order, hence the ntohs below.
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// Static members last for the whole suite, while the engine and scratch are new for each test, so
// what a test writes to scratch cannot reach another one.
class WebRequestTest : public testsupport::EngineTest {
 protected:
  static void SetUpTestSuite() {
    content_ = new TempDir;
    webtest::WriteFile(*content_ / "files.txt", "lua/lua.zbund|0123\n");
    // Exactly 1000 bytes, which the cap test relies on: it fails at a limit of 999 and passes at
    // 1000.
    webtest::WriteFile(*content_ / "big.bin", webtest::Pattern(1000));
    server_ = new DevServerProcess({"--content", content_->path()});
  }
  // The server goes first, since its process still serves the folder that is deleted after it.
  static void TearDownTestSuite() {
    delete server_;
    delete content_;
  }

  // Runs frames until the request settles, for at most PumpUntil's default of ten seconds. On a
  // time-out the expectation fails but the unfinished request is still returned, so the caller's
  // own checks fail too.
  std::shared_ptr<WebRequest> GetAndWait(const std::string& url,
                                         engine::WebRequestOptions options = {}) {
    auto req = WebRequest::Get(url, options);
    EXPECT_TRUE(webtest::PumpUntil(engine, [&] { return req->IsDone(); })) << url;
    return req;
  }

  static TempDir* content_;
  static DevServerProcess* server_;
  TempDir scratch;
};
TempDir* WebRequestTest::content_ = nullptr;
DevServerProcess* WebRequestTest::server_ = nullptr;

TEST_F(WebRequestTest, HttpAnswerArrivesOnTheMainThreadInTheQueuePhaseOfALaterFrame) {
  std::vector<std::string> order;
  // The two hooks mark the phases on either side of the main-thread queue, so a frame without a
  // completion adds just "input" and "frame callbacks done" to the list.
  engine.AddHook(engine::Phase::Input, [&] { order.push_back("input"); });
  engine.AddHook(engine::Phase::Tweens, [&] { order.push_back("frame callbacks done"); });
  auto mainThread = std::this_thread::get_id();
  std::thread::id calledOn;
  int64_t startFrame = engine.GetTime().frameCount;
  int64_t doneFrame = -1;

  auto req =
      WebRequest::Get(server_->Url("/StreamingAssets/files.txt?v=20260101"), 5, [&](WebRequest& r) {
        // The callback writes to locals by reference, which holds because the test waits for the
        // request before it returns.
        calledOn = std::this_thread::get_id();
        doneFrame = engine.GetTime().frameCount;
        order.push_back("completion " + r.Text());
      });
  EXPECT_FALSE(req->IsDone());
  // Time for the answer to arrive while no frame runs; the request must still be open afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(req->IsDone()) << "settles only inside a frame";
  ASSERT_TRUE(webtest::PumpUntil(engine, [&] { return req->IsDone(); }));

  EXPECT_EQ(req->Status(), 200);
  EXPECT_EQ(req->Error(), "");
  EXPECT_EQ(req->Text(), "lua/lua.zbund|0123\n");
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_GT(doneFrame, startFrame);
  // Between the frame's input phase and its frame callbacks: the main-thread queue phase.
  auto at = std::find(order.begin(), order.end(), "completion lua/lua.zbund|0123\n");
  ASSERT_NE(at, order.end());
  // Guards the step back to at - 1, as the check before it guards the use of at itself.
  ASSERT_NE(at, order.begin());
  EXPECT_EQ(*(at - 1), "input");
  ASSERT_NE(at + 1, order.end());
  EXPECT_EQ(*(at + 1), "frame callbacks done");
}

TEST_F(WebRequestTest, FailuresAreErrorsAndKeepTheStatus) {
  // A readable file that is not an archive, next to a real archive with a single entry, so that
  // each local failure has its own cause.
  webtest::WriteFile(scratch / "not-a-zip.apk", "plain text");
  engine::ZipWriter zip;
  zip.Add("assets/files.txt", {'x'});
  ASSERT_TRUE(zip.Write(scratch / "game.apk"));
  struct Case {
    std::string name, url;
    // 0 when no HTTP answer came at all; a refused redirect keeps the 302 of the answer that asked
    // for it.
    long status;
    std::string error;  // a part of the expected error text
  };
  // Taken once, because the same number has to appear in the URL and in the expected error text.
  const int closed = ClosedPort();
  const Case cases[] = {
      {"missing remote file", server_->Url("/StreamingAssets/nope.txt"), 404, "HTTP 404"},
      {"path leaving the folder", server_->Url("/StreamingAssets/%2e%2e/x"), 403, "HTTP 403"},
      {"nobody listening",
       "http://127.0.0.1:" + std::to_string(closed) + "/StreamingAssets/files.txt", 0,
       "Failed to connect to 127.0.0.1 port " + std::to_string(closed)},
      {"redirect to a local file", server_->Url("/redirect?to=file://" + (*content_ / "files.txt")),
       302, "redirect to another origin refused: file://"},
      {"redirect to another host",
       server_->Url("/redirect?to=http://localhost:" + std::to_string(server_->Port()) +
                    "/StreamingAssets/files.txt"),
       302, "redirect to another origin refused: http://localhost:"},
      {"unknown scheme", "ftp://127.0.0.1/files.txt", 0, "unsupported URL scheme"},
      {"missing local file", "file://" + (scratch / "none.txt"), 0, "file not found"},
      {"missing entry", "jar:file://" + (scratch / "game.apk") + "!/assets/none.txt", 0,
       "no entry assets/none.txt"},
      {"entry that leaves the archive", "jar:file://" + (scratch / "game.apk") + "!/../x", 0,
       "no entry"},
      {"archive that is no zip", "jar:file://" + (scratch / "not-a-zip.apk") + "!/assets/a", 0,
       "not a readable zip archive"},
      {"missing archive", "jar:file://" + (scratch / "none.apk") + "!/assets/a", 0,
       "archive not found"},
      {"no entry separator", "jar:file://" + (scratch / "game.apk"), 0, "!/"},
  };
  for (const Case& c : cases) {
    auto req = GetAndWait(c.url);
    EXPECT_TRUE(req->HasError()) << c.name;
    EXPECT_NE(req->Error().find(c.error), std::string::npos) << c.name << ": " << req->Error();
    EXPECT_EQ(req->Status(), c.status) << c.name;
    // The file both refused redirects point at contains lua.zbund, so finding that text would mean
    // the redirect had been followed after all.
    EXPECT_EQ(req->Text().find("lua.zbund"), std::string::npos) << c.name << " leaked the file";
  }
}

TEST_F(WebRequestTest, RedirectsToHttpAreFollowed) {
  // The target is a bare path without scheme or host. The status seen at the end is the final
  // answer's 200, not that of the redirect.
  auto req = GetAndWait(server_->Url("/redirect?to=/StreamingAssets/files.txt"));
  EXPECT_EQ(req->Error(), "");
  EXPECT_EQ(req->Status(), 200);
  EXPECT_EQ(req->Text(), "lua/lua.zbund|0123\n");
}

TEST_F(WebRequestTest, RedirectsEndAfterEightHops) {
  // Percent-encodes everything but letters and digits, so a whole URL, its own query included,
  // fits into one query value. The unsigned char keeps bytes above 127 from turning negative in
  // isalnum and in the hex format.
  auto escaped = [](const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
      // Room for the percent sign, two digits and the closing zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += std::isalnum(c) ? std::string(1, char(c)) : std::string(hex);
    }
    return out;
  };
  std::string url = "/StreamingAssets/files.txt";
  // Each pass wraps the URL in one more redirect and escapes it once more: a colon is %3A after
  // one pass and %253A after two. Every hop decodes one layer, so the innermost file is reached
  // after exactly eight redirects.
  for (int i = 0; i < 8; ++i) url = "/redirect?to=" + escaped(server_->Url(url));
  EXPECT_EQ(GetAndWait(server_->Url(url))->Text(), "lua/lua.zbund|0123\n");
  // A ninth layer, one more than the client follows.
  url = "/redirect?to=" + escaped(server_->Url(url));
  auto tooMany = GetAndWait(server_->Url(url));
  EXPECT_EQ(tooMany->Error(), "more than 8 redirects");
}

TEST_F(WebRequestTest, HttpsVerifiesTheServerCertificate) {
  // This server speaks https and writes its certificate to scratch, where the trusting options
  // below pick it up.
  DevServerProcess tls({"--content", content_->path(), "--tls-cert-out", scratch / "cert.pem"});
  std::string url =
      "https://127.0.0.1:" + std::to_string(tls.Port()) + "/StreamingAssets/files.txt";
  // With default options nothing vouches for that certificate, so the transfer must fail without
  // handing over any body.
  auto untrusted = GetAndWait(url);
  EXPECT_NE(untrusted->Error().find("certificate"), std::string::npos) << untrusted->Error();
  EXPECT_EQ(untrusted->Text(), "");

  engine::WebRequestOptions trusting;
  trusting.caFile = scratch / "cert.pem";
  auto trusted = GetAndWait(url, trusting);
  EXPECT_EQ(trusted->Error(), "");
  EXPECT_EQ(trusted->Text(), "lua/lua.zbund|0123\n");
  // An http address may send the client up to https on the same host.
  auto upgraded = GetAndWait(server_->Url("/redirect?to=" + url), trusting);
  // The two servers listen on different ports of 127.0.0.1. The step up to https permits that, and
  // the caFile given at the start also holds for the second hop.
  EXPECT_EQ(upgraded->Error(), "");
  EXPECT_EQ(upgraded->Text(), "lua/lua.zbund|0123\n");
}

TEST_F(WebRequestTest, ResponsesOverTheCapFail) {
  engine::WebRequestOptions small;
  small.maxBytes = 999;
  // The cap applies to HTTP answers and to local files alike.
  for (std::string url :
       {server_->Url("/StreamingAssets/big.bin"), "file://" + (*content_ / "big.bin")}) {
    auto req = GetAndWait(url, small);
    EXPECT_NE(req->Error().find("limit of 999 bytes"), std::string::npos) << url << req->Error();
    // A response over the cap leaves no partial body behind.
    EXPECT_TRUE(req->Bytes().empty()) << url;
  }
  // The limit is inclusive: 1000 bytes pass a cap of 1000.
  small.maxBytes = 1000;
  EXPECT_EQ(GetAndWait(server_->Url("/StreamingAssets/big.bin"), small)->Bytes().size(), 1000u);
}

TEST_F(WebRequestTest, SlowServerRunsIntoTheTimeOut) {
  DevServerProcess slow({"--content", content_->path(), "--delay-ms", "600"});
  // Started after the server is up, so its start-up time does not count.
  auto begin = std::chrono::steady_clock::now();
  auto req = WebRequest::Get(slow.Url("/StreamingAssets/files.txt"), 0.15);
  ASSERT_TRUE(webtest::PumpUntil(engine, [&] { return req->IsDone(); }));
  // Less than the server's 600 ms delay, so it was the 150 ms time-out that ended the request and
  // not a late answer.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(550));
  EXPECT_NE(req->Error().find("timed out"), std::string::npos) << req->Error();
  EXPECT_EQ(req->Text(), "");
}

TEST_F(WebRequestTest, ReadsLocalFilesAndPackageEntries) {
  webtest::WriteFile(scratch / "data/files.txt", "a|b\n");
  auto apk = scratch / "game.apk";
  engine::ZipWriter zip;
  zip.Add("assets/files.txt", {'o', 'n', 'e'});
  zip.Add("assets/lua/lua.zbund", {'t', 'w', 'o'});
  ASSERT_TRUE(zip.Write(apk));

  EXPECT_EQ(GetAndWait("file://" + (scratch / "data/files.txt"))->Text(), "a|b\n");
  // A file URL may name localhost as its host and still reads the same local path.
  EXPECT_EQ(GetAndWait("file://localhost" + (scratch / "data/files.txt"))->Text(), "a|b\n");
  // The shipped-content form: "jar:file://" + package + "!/assets/" + relative path.
  auto first = GetAndWait("jar:file://" + apk + "!/assets/files.txt");
  EXPECT_EQ(first->Error(), "");
  EXPECT_EQ(first->Text(), "one");
  // Local reads have no HTTP status, so success shows in the empty error and not in a 200.
  EXPECT_EQ(first->Status(), 0);
  EXPECT_EQ(GetAndWait("jar:file://" + apk + "!/assets/lua/lua.zbund")->Text(), "two");

  // A package replaced on disk is read anew, not from the archive kept open.
  engine::ZipWriter next;
  // Written to the same path right after the old archive was read, so a reader that kept its old
  // contents would still answer "one".
  next.Add("assets/files.txt", {'n', 'e', 'w', ' ', 'o', 'n', 'e'});
  ASSERT_TRUE(next.Write(apk));
  EXPECT_EQ(GetAndWait("jar:file://" + apk + "!/assets/files.txt")->Text(), "new one");

  // Local reads never start libcurl; the first HTTP request does, and is answered.
  EXPECT_FALSE(engine::WebClient::Of(engine).HttpStarted());
  EXPECT_EQ(GetAndWait(server_->Url("/StreamingAssets/files.txt"))->Text(), "lua/lua.zbund|0123\n");
  EXPECT_TRUE(engine::WebClient::Of(engine).HttpStarted());
  // Local reads go on working once libcurl is running.
  EXPECT_EQ(GetAndWait("file://" + (scratch / "data/files.txt"))->Text(), "a|b\n");
}

// Headless clients read local URLs at once instead of on their thread; the answer still comes
// through the queue, in the frame after the one that asked, never inside the call.
TEST_F(WebRequestTest, ALocalReadStartedInAFrameSettlesInTheNextOne) {
  auto apk = scratch / "game.apk";
  engine::ZipWriter zip;
  zip.Add("assets/files.txt", {'o', 'n', 'e'});
  ASSERT_TRUE(zip.Write(apk));
  std::vector<std::shared_ptr<WebRequest>> asked;
  std::vector<std::pair<int64_t, int64_t>> frames;  // asked in, settled in
  bool settledInTheCall = false;
  // Tweens comes after the queue phase, so a read asked for here has missed this frame's queue and
  // can settle in the next frame at the earliest.
  engine.AddHook(engine::Phase::Tweens, [&] {
    if (asked.size() == 3) return;
    // Captured by value below, because this local is gone by the time the completion runs.
    int64_t frame = engine.GetTime().frameCount;
    asked.push_back(
        WebRequest::Get("jar:file://" + apk + "!/assets/files.txt", 5, [&, frame](WebRequest& r) {
          EXPECT_EQ(r.Text(), "one");
          frames.emplace_back(frame, engine.GetTime().frameCount);
        }));
    settledInTheCall = settledInTheCall || asked.back()->IsDone();
  });
  // The hook asks in the first three frames and the last answer comes in the fourth, which leaves
  // one to spare.
  engine.RunFrames(5);
  EXPECT_FALSE(settledInTheCall);
  ASSERT_EQ(frames.size(), 3u);
  for (auto [askedIn, settledIn] : frames) EXPECT_EQ(settledIn, askedIn + 1);
}

// Shows a request awaited from a component's routine. The results go into members, where the test
// can read them after the routine has ended.
class Fetcher : public engine::Component {
 public:
  std::string url, text;
  bool finished = false;
  engine::Routine Fetch() {
    auto req = WebRequest::Get(url, 5);
    // The routine is suspended here until the request settles. The local req lives in the
    // coroutine's frame and keeps the request alive meanwhile.
    co_await req->Wait();
    text = req->Text();
    finished = true;
  }
};

TEST_F(WebRequestTest, RoutineAwaitsTheRequest) {
  auto* fetcher = engine::SceneObject::Create("fetcher")->AddComponent<Fetcher>();
  // Set before Fetch is called, as the routine reads url when it starts its request.
  fetcher->url = server_->Url("/StreamingAssets/files.txt");
  fetcher->StartRoutine(fetcher->Fetch());
  ASSERT_TRUE(webtest::PumpUntil(engine, [&] { return fetcher->finished; }));
  EXPECT_EQ(fetcher->text, "lua/lua.zbund|0123\n");
}

TEST_F(WebRequestTest, AbortedRequestIsDoneAtOnceWithoutCallback) {
  DevServerProcess slow({"--content", content_->path(), "--delay-ms", "300"});
  bool called = false;
  auto req = WebRequest::Get(slow.Url("/StreamingAssets/files.txt"), 5,
                             [&](WebRequest&) { called = true; });
  // Takes effect inside the call: the request is done with no frame run in between.
  req->Abort();
  EXPECT_TRUE(req->IsDone());
  EXPECT_EQ(req->Error(), "aborted");
  engine.RunSeconds(0.7);
  // Real time, longer than the server's 300 ms delay, so a late answer would have arrived by now;
  // the frames after it would deliver any completion still queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  engine.RunFrames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(req->Error(), "aborted");
}

// What a quitting game waits for: every request started ends, answered, timed out or aborted.
TEST_F(WebRequestTest, WaitingForTransfersEndsWhenEveryRequestHasEnded) {
  DevServerProcess slow({"--content", content_->path(), "--delay-ms", "600"});
  auto answered = WebRequest::Get(slow.Url("/StreamingAssets/files.txt"), 10);
  auto timedOut = WebRequest::Get(slow.Url("/StreamingAssets/files.txt"), 0.1);
  auto aborted = WebRequest::Get(slow.Url("/StreamingAssets/files.txt"), 10);
  aborted->Abort();
  engine::WebClient& client = engine::WebClient::Current();
  // After 50 ms neither the 600 ms answer nor the 100 ms time-out is due, so two requests are
  // still under way.
  EXPECT_FALSE(client.WaitForTransfers(0.05)) << "the server holds its answers 600 ms";
  ASSERT_TRUE(client.WaitForTransfers(10));
  engine.RunFrame();  // their completions were posted before they counted as ended
  ASSERT_TRUE(answered->IsDone() && timedOut->IsDone());
  EXPECT_EQ(answered->Status(), 200);
  EXPECT_NE(timedOut->Error().find("timed out"), std::string::npos) << timedOut->Error();
  // A wait of zero only asks for the present state, and the aborted request no longer counts
  // either.
  EXPECT_TRUE(client.WaitForTransfers(0)) << "nothing is left";
}

TEST_F(WebRequestTest, EngineGoingAwayDropsRequestsInFlight) {
  DevServerProcess slow({"--content", content_->path(), "--delay-ms", "2000"});
  bool called = false;
  std::shared_ptr<WebRequest> req;
  auto begin = std::chrono::steady_clock::now();
  {
    engine::Engine inner;
    // Belongs to the inner engine, the one current at this point; the test's own pointer keeps the
    // request alive beyond it.
    req = WebRequest::Get(slow.Url("/StreamingAssets/files.txt"), 0,
                          [&](WebRequest&) { called = true; });
    inner.RunFrames(2);
  }
  // The client's thread was joined without waiting for the slow answer.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1500));
  EXPECT_FALSE(called);
  // The request is dropped, not failed: it never settles, so code that waits for IsDone must not
  // outlive its engine.
  EXPECT_FALSE(req->IsDone());
  // The outer engine runs on with its own client.
  EXPECT_EQ(GetAndWait(server_->Url("/StreamingAssets/files.txt"))->Status(), 200);
  // Asked again after the outer engine has run frames, in case the dropped completion had ended up
  // in its queue.
  EXPECT_FALSE(called);
}

}  // namespace
