// Web requests as a game script makes them, against files on disk; the assertions are in
// the Lua script.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "lua_test_fixture.h"
#include "support/temp_dir.h"

namespace {

class WebApiTest : public luatest::LuaTest {
 protected:
  WebApiTest() {
    std::ofstream(tmp / "motd.txt") << "hello web";
    Run("folderUrl = [[file://" + tmp.path() + "]]");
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
  RunScript("web_api.lua");
  ASSERT_TRUE(FramesUntilFinished());
  Run("CheckAnswers()");
  EXPECT_TRUE(log->Contains("handler broke", engine::LogLevel::Error));
}

}  // namespace
