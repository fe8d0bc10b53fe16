// Web requests as a game script makes them, against files on disk and against the local
// services on loopback; the assertions are in the Lua script.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/web/dev_server_process.h"
#include "lua_test_fixture.h"
#include "support/temp_dir.h"

namespace {

class WebApiTest : public luatest::LuaTest {
 protected:
  WebApiTest() { std::ofstream(tmp / "motd.txt") << "hello web"; }
  // Runs the script against `baseUrl` until its requests are answered, then its checks.
  void RunAgainst(const std::string& baseUrl, int okStatus, int missingStatus) {
    Run("baseUrl = [[" + baseUrl + "]]; okStatus = " + std::to_string(okStatus) +
        "; missingStatus = " + std::to_string(missingStatus));
    RunScript("web_api.lua");
    ASSERT_TRUE(FramesUntilFinished());
    Run("CheckAnswers()");
    EXPECT_TRUE(log->Contains("handler broke", engine::LogLevel::Error));
  }
  // Frames until the script's `finished()` holds, for at most a few seconds of wall time.
  bool FramesUntilFinished() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      engine.RunFrame();
      if ((*Run("return finished()"))[0].Bool()) return true;
    }
    return false;
  }
  testsupport::TempDir tmp{"vuz-lua-web"};
};

TEST_F(WebApiTest, AScriptFetchesAFileAndHearsSuccessFailureAndAbort) {
  RunAgainst("file://" + tmp.path(), 0, 0);
}

TEST_F(WebApiTest, AScriptFetchesFromALoopbackServerAndHearsItsStatuses) {
  webtest::DevServerProcess server({"--content", tmp.path()});
  RunAgainst(server.Url("/StreamingAssets"), 200, 404);
}

}  // namespace
