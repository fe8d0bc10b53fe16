// vuzozez-devserver over real sockets, checked with bare libcurl.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/web/dev_server_process.h"
#include "engine/web/web_test_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;
using webtest::DevServerProcess;

// Starts the devserver as a separate process and checks, over real HTTP, its version answers, its
// start-up refusals, its request log and its serving of update files with deliberate faults. Each
// test passes its set-up as command-line switches, sends requests through Fetch and looks at the
// returned Answer. Answer keeps the transfer result apart from the HTTP status, because a transfer
// can break off after a good status. Tests that need files on disk write them to a temporary
// directory before the server starts.
struct Answer {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string headers, body;
  bool HasHeader(const std::string& name) const {
    std::string lower;
    for (char c : headers) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Names are compared in lower case, so callers must pass them that way. The leading line break
    // ties the match to the start of a header line; the status line comes first, so each header
    // has a break before it.
    return lower.find("\n" + name + ":") != std::string::npos;
  }
};

Answer Fetch(const std::string& url, bool pathAsIs = false) {
  Answer a;
  CURL* e = curl_easy_init();
  // The unary plus turns the lambda into a plain function pointer, which the variadic
  // curl_easy_setopt needs. The same function collects body and headers, each into the string
  // given as its data pointer. Returning fewer bytes than were received would make libcurl abort
  // the transfer.
  auto append = +[](char* p, size_t one, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, one * n);
    return one * n;
  };
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, append);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &a.body);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, append);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &a.headers);
  // By default libcurl resolves ".." steps before it sends a request, so paths that try to climb
  // out must be sent as they are.
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, pathAsIs ? 1L : 0L);
  a.code = curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &a.status);
  curl_easy_cleanup(e);
  return a;
}

TEST(VersionService, AnswersStatusMessageAndDecisionInOrder) {
  DevServerProcess server({"--version-status", "200", "--version-message", "go on", "--update-type",
                           "9001", "--update-url", "https:\\/\\/store\\/x"});
  Answer a = Fetch(server.Url("/version/info?game_id=1002&version_code=3&platform=2"));
  ASSERT_EQ(a.status, 200);
  // The status is text while update_type is a number. Each backslash of the given address comes
  // out doubled, as JSON requires, so a JSON reader gets back the single ones.
  EXPECT_EQ(a.body, R"({"status":"200","message":"go on","data":{"update_type":9001,)"
                    R"("update_url":"https:\\/\\/store\\/x"}})");
}

TEST(VersionService, ConfigFileSetsTheAnswerAndUrlMayBeAbsent) {
  TempDir dir;
  webtest::WriteFile(dir / "version.json", R"({"status": "500", "update_type": 9002})");
  DevServerProcess server({"--version-config", dir / "version.json"});
  // The ordered parser keeps the members as they were sent. The default one would sort the keys,
  // and the check that status comes first would prove nothing.
  auto answer = nlohmann::ordered_json::parse(Fetch(server.Url("/version/info?")).body);
  EXPECT_EQ(answer.begin().key(), "status");
  EXPECT_EQ(answer["status"], "500");
  EXPECT_EQ(answer["data"]["update_type"], 9002);
  EXPECT_FALSE(answer["data"].contains("update_url"));

  // A "body" entry replaces the whole answer and need not be JSON, which lets a client be tried on
  // damaged answers.
  webtest::WriteFile(dir / "raw.json", R"({"body": "not json at all"})");
  DevServerProcess raw({"--version-config", dir / "raw.json"});
  EXPECT_EQ(Fetch(raw.Url("/version/info?")).body, "not json at all");
}

TEST(VersionService, BadConfigStopsTheStart) {
  TempDir dir;
  struct Case {
    const char* config;
    std::string said;
  } cases[] = {
      {R"({"status": 200)",
       "version config is not a readable JSON object: " + dir / "version.json"},
      {R"({"status": 200})", "version config " + dir / "version.json" + ": "},  // must be text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    webtest::WriteFile(dir / "version.json", c.config);
    auto run = testsupport::RunProgram(VUZ_BINARY_DIR "/apps/devserver/vuzozez-devserver",
                                       {"--version-config", dir / "version.json"},
                                       std::chrono::seconds(10),
                                       testsupport::ChildProcess::Capture::StdoutAndStderr);
    EXPECT_EQ(run.exitCode, 2);
    // Exactly one line is expected from both output streams together, and it has to begin with the
    // given text; what follows may vary.
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].rfind(c.said, 0), 0u) << run.lines[0];
  }
}

// A second server on a taken port used to listen beside the first and share its requests.
TEST(DevServerStart, APortInUseAndUsageErrorsExitTwo) {
  DevServerProcess first({});
  const std::string program = VUZ_BINARY_DIR "/apps/devserver/vuzozez-devserver";
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"--port", std::to_string(first.Port())}},
      {{"--port", "70000"}},
      {{"--port", "abc"}},
      {{"--no-such-flag"}},
      {{"extra"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    auto run = testsupport::RunProgram(program, c.args, std::chrono::seconds(10));
    EXPECT_EQ(run.exitCode, 2);
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // element to print.
    EXPECT_TRUE(run.lines.empty()) << run.lines[0];
  }
  // The first one still answers everything.
  EXPECT_EQ(Fetch(first.Url("/version/info?")).status, 200);
}

TEST(RequestLog, RecordsTheRawQuery) {
  TempDir dir;
  DevServerProcess server({"--request-log", dir / "requests.log"});
  Fetch(server.Url("/version/info?game_id=1002&version_code=3&platform=2&key=k&cid=C&time=1"));
  // The server writes the line once the answer is out, so it may come a moment later.
  webtest::WaitFor([&] { return !webtest::ReadFile(dir / "requests.log").empty(); });
  // A log line holds the method, the path with its query exactly as sent, and the status.
  EXPECT_EQ(webtest::ReadFile(dir / "requests.log"),
            "GET /version/info?game_id=1002&version_code=3&platform=2&key=k&cid=C&time=1 200\n");
}

class UpdateServer : public ::testing::Test {
 protected:
  UpdateServer() {
    // The digest "abc" is not a real one; these tests look at how the bytes are served and never
    // check it.
    webtest::WriteFile(content / "files.txt", "lua/lua.zbund|abc\n");
    webtest::WriteFile(content / "lua/lua.zbund", webtest::Pattern(200000));
  }
  std::vector<std::string> With(std::vector<std::string> switches) {
    // The content directory goes in front of the switches of each test, so every server here
    // serves the same two files.
    switches.insert(switches.begin(), {"--content", content.path()});
    return switches;
  }
  TempDir content;
};

TEST_F(UpdateServer, ServesContentIgnoringQueriesAndRefusesEscapes) {
  DevServerProcess server(With({}));
  Answer a = Fetch(server.Url("/StreamingAssets/files.txt?v=20260101120000"));
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body, "lua/lua.zbund|abc\n");
  EXPECT_TRUE(a.HasHeader("content-length"));
  EXPECT_EQ(Fetch(server.Url("/StreamingAssets/lua/lua.zbund")).body, webtest::Pattern(200000));
  EXPECT_EQ(Fetch(server.Url("/StreamingAssets/nope")).status, 404);
  // The paths climb with a plain "..", from inside a subfolder, with encoded dots, and through a
  // double slash that leaves an absolute path. All of them get 403, not the 404 of a file that
  // does not exist.
  for (std::string path : {"/StreamingAssets/../files.txt", "/StreamingAssets/lua/../../x",
                           "/StreamingAssets/%2e%2e/x", "/StreamingAssets//etc/passwd"})
    EXPECT_EQ(Fetch(server.Url(path), true).status, 403) << path;
}

TEST_F(UpdateServer, SwitchesBreakTheNamedFileOnly) {
  DevServerProcess cut(With({"--cut-short", "--fault-file", "lua/lua.zbund"}));
  Answer a = Fetch(cut.Url("/StreamingAssets/lua/lua.zbund"));
  // The header still announces the full size, so libcurl reports a partial file when the
  // connection ends after 100000 of the 200000 bytes.
  EXPECT_EQ(a.code, CURLE_PARTIAL_FILE);
  EXPECT_TRUE(a.HasHeader("content-length"));
  EXPECT_EQ(a.body.size(), 100000u);
  EXPECT_EQ(Fetch(cut.Url("/StreamingAssets/files.txt")).code, CURLE_OK);

  // Without a size the body comes in chunks. The transfer still ends cleanly, so a client cannot
  // learn the total beforehand but does get every byte.
  DevServerProcess chunked(With({"--no-size"}));
  a = Fetch(chunked.Url("/StreamingAssets/lua/lua.zbund"));
  EXPECT_EQ(a.code, CURLE_OK);
  EXPECT_FALSE(a.HasHeader("content-length"));
  EXPECT_TRUE(a.HasHeader("transfer-encoding"));
  EXPECT_EQ(a.body, webtest::Pattern(200000));

  DevServerProcess missing(With({"--not-found", "--fault-file", "files.txt"}));
  EXPECT_EQ(Fetch(missing.Url("/StreamingAssets/files.txt")).status, 404);
  EXPECT_EQ(Fetch(missing.Url("/StreamingAssets/lua/lua.zbund")).status, 200);

  DevServerProcess slow(With({"--delay-ms", "150", "--fault-file", "files.txt"}));
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(Fetch(slow.Url("/StreamingAssets/files.txt")).body, "lua/lua.zbund|abc\n");
  // Only the lower limit is checked, since a busy machine may take longer.
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(150));
}

}  // namespace
