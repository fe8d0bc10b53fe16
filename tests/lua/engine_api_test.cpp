// The engine classes through their script face; the assertions are in the Lua script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/scene_object.h"
#include "engine/platform/stored_settings.h"
#include "lua_test_fixture.h"
#include "support/temp_dir.h"

namespace {

using luatest::LuaTest;

// A file that cannot be opened gives an empty string instead of an error, so the caller has to
// check for that before running the result.
std::string ReadScript(const std::string& name) {
  std::ifstream in(std::string(VUZ_SOURCE_DIR) + "/tests/lua/scripts/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(LuaTest, EngineClassesFromScripts) {
  testsupport::TempDir dir("vuz-lua-prefs");
  engine::StoredSettings::Open(dir / "settings.sqlite");
  engine::SceneObject::Create("Existing")->SetTag("Player");
  engine::SceneObject::Create("Rect", true);
  std::string script = ReadScript("engine_api.lua");
  ASSERT_FALSE(script.empty());
  // A failed assert in the script raises LuaError out of this call, which fails the test before
  // the log is looked at.
  state.DoString(script, "@engine_api.lua");
  EXPECT_TRUE(log->Contains("from Debug.Log", engine::LogLevel::Info));
  EXPECT_TRUE(log->Contains("from Debug.LogWarning", engine::LogLevel::Warning));
  EXPECT_TRUE(log->Contains("from Debug.LogError", engine::LogLevel::Error));
  // Closed here because dir is destroyed when the test body ends, and the settings file lies
  // inside it.
  engine::StoredSettings::Close();
}

}  // namespace
