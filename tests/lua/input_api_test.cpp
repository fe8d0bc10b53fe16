// Keys and quitting reached from Lua: scripted presses read back frame by frame.
#include <gtest/gtest.h>

#include "lua_test_fixture.h"

namespace luatest {
namespace {

class InputApiTest : public LuaTest {};

TEST_F(InputApiTest, AScriptedKeyPressIsReadAsPressedThenReleased) {
  // Without a second argument the key is pressed for a single frame and let go by itself: down on
  // the next frame, up on the one after.
  Run("Input.QueueKey(KeyCode.Escape)");
  engine.RunFrame();
  auto r = Run(R"(
    return Input.GetKeyDown(KeyCode.Escape), Input.GetKey(KeyCode.Escape),
           Input.GetKeyDown(KeyCode.Space), KeyCode.Escape ~= KeyCode.F5 and KeyCode.A ~= KeyCode.Z
  )");
  EXPECT_TRUE((*r)[0].Bool());
  EXPECT_TRUE((*r)[1].Bool());
  // Space was not queued, so the press of one key must not show on another.
  EXPECT_FALSE((*r)[2].Bool());
  EXPECT_TRUE((*r)[3].Bool());
  engine.RunFrame();
  r = Run("return Input.GetKeyUp(KeyCode.Escape), Input.GetKey(KeyCode.Escape)");
  EXPECT_TRUE((*r)[0].Bool());
  EXPECT_FALSE((*r)[1].Bool());

  // A hold, one edge at a time.
  Run("Input.QueueKey(KeyCode.Space, true)");
  // Three frames go by so that the hold is seen to outlast the frame of the press; it ends with
  // the queued false below.
  engine.RunFrames(3);
  EXPECT_TRUE((*Run("return Input.GetKey(KeyCode.Space)"))[0].Bool());
  Run("Input.QueueKey(KeyCode.Space, false)");
  engine.RunFrame();
  EXPECT_TRUE((*Run("return Input.GetKeyUp(KeyCode.Space)"))[0].Bool());
}

TEST_F(InputApiTest, KeyMembersRefuseWhatIsNotACodeAndQuitEndsTheRun) {
  std::string e = ErrorOf("Input.GetKeyDown('Escape')");
  EXPECT_NE(e.find("GetKeyDown"), std::string::npos) << e;
  e = ErrorOf("Input.QueueKey(KeyCode.Escape, 'yes')");
  EXPECT_NE(e.find("QueueKey"), std::string::npos) << e;
  // Read before the script calls Quit, so the true below can come from that call alone.
  EXPECT_FALSE(engine.QuitRequested());
  Run("Application.Quit()");
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
}  // namespace luatest
