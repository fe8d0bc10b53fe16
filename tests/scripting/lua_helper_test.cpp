// LuaHelper as scripts reach it: types by name, managers by registry name, the two relays.
#include <gtest/gtest.h>

#include "app/defult_object_manager.h"
#include "lua_host_fixture.h"
#include "ui/panel_manager.h"

namespace vuz {
namespace {

// Runs each check on a started manager, mostly by letting Lua build one string that C++ compares.
class LuaHelperTest : public scripttest::LuaHostTest {
 protected:
  LuaHelperTest() { mgr = StartedManager(); }
  // The result is dereferenced without a check, so the chunk must return a string as its first
  // value.
  std::string Text(const std::string& chunk) { return (*Run(mgr, chunk))[0].String(); }
  LuaManager* mgr = nullptr;
};

// A type is found under the full name it is registered with, and the result is the same class
// table that scripts see. Dropping the prefix from Harnwick.LuaBehaviour gives nil, as does an
// unknown name.
TEST_F(LuaHelperTest, GetTypeFindsHostClassesByFullName) {
  EXPECT_EQ(Text(R"(
    local H = Harnwick.LuaHelper
    return tostring(H.GetType("LuaMonoComponent") == LuaMonoComponent) .. " " ..
           tostring(H.GetType("Harnwick.LuaBehaviour") == Harnwick.LuaBehaviour) .. " " ..
           tostring(H.GetType("LuaBehaviour")) .. " " .. tostring(H.GetType("GameObject")) .. " " ..
           tostring(H.GetType("NoSuchType")))"),
            "true true nil nil nil");
}

// The first lookup runs before a PanelManager is registered and gives nil. The same call succeeds
// after registration, so the earlier miss must not have been cached.
TEST_F(LuaHelperTest, ManagersAreFetchedByNameOnEveryCall) {
  EXPECT_EQ(Text("return tostring(Harnwick.LuaHelper.GetPanelManager())"), "nil");
  PanelManager* panels = AppFacade::Instance().AddManager<PanelManager>(ManagerName::Panel);
  lua::Push(mgr->State()->L(), panels);
  lua_setglobal(mgr->State()->L(), "panels");
  EXPECT_EQ(Text(R"(
    local H = Harnwick.LuaHelper
    return tostring(H.GetPanelManager() == panels) .. " " .. tostring(H.GetNetManager()) .. " " ..
           tostring(H.GetSoundManager()) .. " " .. tostring(H.GetDefultObjectManager()))"),
            "true nil nil nil");
  // This manager is reached through its own instance, so adding the component to an object is
  // enough; AddManager is not needed.
  engine::SceneObject::Create("Registry")->AddComponent<DefultObjectManager>();
  EXPECT_EQ(Text("return tostring(Harnwick.LuaHelper.GetDefultObjectManager() == "
                 "Harnwick.DefultObjectManager.getInstance())"),
            "true");
}

// The two relays log at different moments: OnCallLuaFunc after the callback, OnJsonCallFunc before
// it. The byte relay counts five bytes including the leading zero, while the JSON length counts 名
// as one character, giving 7 although the text takes 9 bytes in UTF-8. A nil callback still logs
// its length.
TEST_F(LuaHelperTest, RelaysLogAroundTheCall) {
  Run(mgr, R"(
    local H, Util = Harnwick.LuaHelper, Harnwick.Util
    H.OnCallLuaFunc("\0\1\2\3\4", function(d) Util.Log("bytes " .. #d) end)
    H.OnJsonCallFunc('{"名":1}', function(d) Util.Log("json " .. d) end)
    H.OnCallLuaFunc("", nil)
  )");
  std::vector<std::string> lines;
  // Keeps the relay lines and the callbacks' own lines, so unrelated entries such as "Main ran" do
  // not disturb the order check.
  for (auto& e : log->Entries())
    if (e.text.find(">>") != std::string::npos || e.text.rfind("bytes", 0) == 0 ||
        e.text.rfind("json", 0) == 0)
      lines.push_back(e.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"bytes 5", "OnCallLuaFunc length:>>5",
                                             "OnJsonCallback data:>>{\"名\":1} lenght:>>7",
                                             "json {\"名\":1}", "OnCallLuaFunc length:>>0"}));
  EXPECT_TRUE(log->Contains("OnCallLuaFunc length:>>5", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace vuz
