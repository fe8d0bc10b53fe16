// The panel component: click handlers by button name and what a destroyed panel releases.
#include <gtest/gtest.h>

#include "delivery/resource_manager.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/bundle_cache.h"
#include "engine/core/destruction.h"
#include "engine/ui/button.h"
#include "lua_host_fixture.h"
#include "scripting/lua_behaviour.h"

namespace vuz {
namespace {

using engine::Button;
using engine::SceneObject;

// Sets up a panel carrying a LuaBehaviour, a separate button object, and two Lua handlers that
// append to a global clicks table. Tests register handlers through the behaviour, fire the button
// and then read the table back with Clicks.
class LuaBehaviourTest : public scripttest::LuaHostTest {
 protected:
  LuaBehaviourTest() {
    mgr = StartedManager();
    Run(mgr, R"(
      clicks = {}
      function OnClick(go) clicks[#clicks + 1] = "first " .. go.name end
      function OnOther(go) clicks[#clicks + 1] = "second " .. go.name end
    )");
    panel = SceneObject::Create("ShopPanel");
    behaviour = panel->AddComponent<LuaBehaviour>();
    button = SceneObject::Create("BtnBuy");
    button->AddComponent<Button>();
  }
  lua::LuaFunction Fn(const char* name) { return mgr->State()->GetFunction(name); }
  std::string Clicks() {
    // Reading also empties the table, so each call reports just the clicks made since the previous
    // one.
    auto r = Run(mgr, "local s = table.concat(clicks, ', '); clicks = {}; return s");
    return (*r)[0].String();
  }
  void Click(SceneObject* go) { go->GetComponent<Button>()->Click(); }

  LuaManager* mgr = nullptr;
  SceneObject* panel = nullptr;
  LuaBehaviour* behaviour = nullptr;
  SceneObject* button = nullptr;
};

TEST_F(LuaBehaviourTest, ClickCallsTheHandlerWithTheButtonObject) {
  behaviour->AddClick(button, Fn("OnClick"));
  Click(button);
  Click(button);
  EXPECT_EQ(Clicks(), "first BtnBuy, first BtnBuy");
}

// RemoveClick disposes the Lua function itself, which also empties the handle held by the test.
// That is why a new handle is fetched before a handler is added again.
TEST_F(LuaBehaviourTest, RemoveClickSilencesAndAddClickWorksAgain) {
  lua::LuaFunction first = Fn("OnClick");
  behaviour->AddClick(button, first);
  behaviour->RemoveClick(button);
  EXPECT_FALSE(first);  // disposed
  Click(button);
  EXPECT_EQ(Clicks(), "");
  behaviour->AddClick(button, Fn("OnOther"));
  Click(button);
  EXPECT_EQ(Clicks(), "second BtnBuy");
  // One listener after removing and adding again shows that the old one was taken off the button
  // and not left behind as a silent entry.
  EXPECT_EQ(button->GetComponent<Button>()->OnClick().Count(), 1u);
}

// Handlers are keyed by object name, so a different object that is also called BtnBuy collides
// with the first. The refused call must leave the twin without a listener: one click on each
// button gives a single "first BtnBuy".
TEST_F(LuaBehaviourTest, SecondHandlerForANameFailsAndTheFirstStays) {
  behaviour->AddClick(button, Fn("OnClick"));
  SceneObject* twin = SceneObject::Create("BtnBuy");
  twin->AddComponent<Button>();
  EXPECT_THROW(behaviour->AddClick(twin, Fn("OnOther")), std::invalid_argument);
  Click(button);
  Click(twin);
  EXPECT_EQ(Clicks(), "first BtnBuy");
}

// The name is recorded before the Button is looked up, so the failed call still leaves an entry
// for Label that owns the function. ClearClick has to release that entry together with the working
// one.
TEST_F(LuaBehaviourTest, ObjectWithoutButtonFailsAfterTheEntryIsRecorded) {
  SceneObject* plain = SceneObject::Create("Label");
  lua::LuaFunction f = Fn("OnClick");
  EXPECT_THROW(behaviour->AddClick(plain, f), std::invalid_argument);
  EXPECT_TRUE(behaviour->HasClick("Label"));
  behaviour->AddClick(button, Fn("OnOther"));
  behaviour->ClearClick();
  // The function is disposed even though the AddClick that took it threw.
  EXPECT_FALSE(f);
  EXPECT_FALSE(behaviour->HasClick("Label"));
  Click(button);
  EXPECT_EQ(Clicks(), "");
  behaviour->AddClick(nullptr, Fn("OnClick"));  // none: nothing happens
  // An empty function is ignored like a null object: no exception and no entry under the button's
  // name.
  behaviour->AddClick(button, lua::LuaFunction());
  EXPECT_FALSE(behaviour->HasClick("BtnBuy"));
}

// Repeats the add, duplicate and remove rules through the Lua bindings. The refused duplicate has
// to arrive as a Lua error that pcall can catch, with its message intact.
TEST_F(LuaBehaviourTest, ScriptFacingClicks) {
  lua_State* L = mgr->State()->L();
  lua::Push(L, behaviour);
  lua_setglobal(L, "panel");
  lua::Push(L, button);
  lua_setglobal(L, "btn");
  Run(mgr, "panel:AddClick(btn, OnClick)");
  Click(button);
  EXPECT_EQ(Clicks(), "first BtnBuy");
  auto err = Run(mgr, "local ok, e = pcall(panel.AddClick, panel, btn, OnOther) return e");
  EXPECT_NE((*err)[0].String().find("already added"), std::string::npos) << (*err)[0].String();
  Run(mgr, "panel:RemoveClick(btn)");
  Click(button);
  EXPECT_EQ(Clicks(), "");
}

// With no explicit bundle name, the object name is lower-cased and each "panel" in it is dropped:
// MyPanelPanel becomes mypanelpanel and then my, and PANELx becomes x. An explicit name wins and
// is used unchanged, so Common keeps its capital.
TEST_F(LuaBehaviourTest, BundleReleasedByADestroyedPanel) {
  struct Case {
    const char* object;
    const char* assetBundleName;
    const char* bundle;
  } cases[] = {
      {"ShopPanel", "", "shop"},
      {"ShopPanel", "common", "common"},
      {"ShopPanel", "Common", "Common"},
      {"MyPanelPanel", "", "my"},
      {"PANELx", "", "x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LuaBehaviour::BundleToRelease(c.object, c.assetBundleName), c.bundle) << c.object;
}

// The order matters: the module's OnDestroy runs first, while the script side is intact, and the
// log line and clean-up follow. The table in weak[1] has no strong reference, so it disappears
// once a full collection has run.
TEST_F(LuaBehaviourTest, DestroyTellsTheModuleThenCleansUp) {
  Run(mgr, R"(
    ShopPanel = {OnDestroy = function() Harnwick.Util.Log("ShopPanel.OnDestroy") end}
    weak = setmetatable({}, {__mode = 'v'}); weak[1] = {}
  )");
  lua::LuaFunction f = Fn("OnClick");
  behaviour->AddClick(button, f);
  engine::Destroy(panel);
  engine.RunFrame();
  EXPECT_FALSE(f);
  auto entries = log->Entries();
  // Gives the position of the first log entry with exactly this text, or -1 if there is none.
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].text == text) return static_cast<int>(i);
    return -1;
  };
  // Checked first because a missing entry gives -1, and the order comparison below would then pass
  // without OnDestroy having run.
  ASSERT_GE(at("ShopPanel.OnDestroy"), 0);
  EXPECT_GT(at("~ShopPanel was destroy!"), at("ShopPanel.OnDestroy"));
  EXPECT_TRUE((*Run(mgr, "return weak[1] == nil"))[0].Bool());  // the memory clean-up ran
}

// BagPanel has no Lua table of its own and ShopPanel's OnDestroy raises an error. Neither may stop
// the clean-up: the script error is logged, and both panels still write their destroy line.
TEST_F(LuaBehaviourTest, PanelWithoutScriptOrWithAFailingOneIsStillCleanedUp) {
  SceneObject* other = SceneObject::Create("BagPanel");
  other->AddComponent<LuaBehaviour>();
  Run(mgr, "ShopPanel = {OnDestroy = function() error('broken panel') end}");
  engine::Destroy(panel);
  engine::Destroy(other);
  engine.RunFrame();
  EXPECT_TRUE(log->Contains("broken panel", engine::LogLevel::Error));
  EXPECT_TRUE(log->Contains("~ShopPanel was destroy!", engine::LogLevel::Info));
  EXPECT_TRUE(log->Contains("~BagPanel was destroy!", engine::LogLevel::Info));
}

// Bundles "ui/shop.zbund" and "common.zbund" loaded once each through the asset bundle manager.
class PanelBundleTest : public LuaBehaviourTest {
 protected:
  // Writes two bundles and the manifest listing them, starts the resource manager on that
  // manifest, then loads one template from each bundle. The files have to be on disk before
  // Initialize, and the manifest has to be ready before the templates are requested.
  PanelBundleTest() {
    // The cache is shared beyond this fixture, so it is emptied to keep bundles cached earlier
    // from standing in for the files written here.
    engine::BundleCache::Shared().ClearCache();
    std::vector<engine::AssetBundleManifest::Entry> entries;
    for (const char* path : {"ui/shop.zbund", "common.zbund"}) {
      entries.push_back({path, std::string("hash-") + path, {}});
      engine::BundleWriter w;
      std::string json = R"({"name": "T"})";
      w.Add("T", engine::AssetClass::Template, std::vector<uint8_t>(json.begin(), json.end()));
      Write(path, w);
    }
    engine::BundleWriter manifest;
    std::string json = engine::AssetBundleManifest("AssetBundleManifest", entries).ToJson();
    manifest.Add(engine::AssetBundleManifest::kAssetName, engine::AssetClass::Manifest,
                 std::vector<uint8_t>(json.begin(), json.end()));
    // The file name has to match the one given to Initialize below.
    Write("StreamingAssets", manifest);
    res = AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    bool ready = false;
    res->Initialize("StreamingAssets", [&] { ready = true; });
    // Loading completes over several frames, so frames are run until the callback fires. The cap
    // of 120 turns a load that does not finish into a failed assertion in the test and not a hang.
    for (int i = 0; i < 120 && !ready; ++i) engine.RunFrame();
    // Short names are enough: the test later finds these bundles under their manifest paths,
    // ui/shop.zbund and common.zbund.
    for (const char* ab : {"shop", "common"})
      res->LoadTemplate(ab, "T", [this](const AssetList&) { ++loaded; });
    for (int i = 0; i < 120 && loaded < 2; ++i) engine.RunFrame();
  }
  // ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the
  // constructor that called it.
  void Write(const std::string& path, const engine::BundleWriter& w) {
    std::filesystem::path file = Util::DataPath() + path;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(w.Write(file.string()));
  }
  bool Loaded(const char* path) { return res->GetLoadedAssetBundle(path) != nullptr; }

  ResourceManager* res = nullptr;
  int loaded = 0;
};

// Each bundle was loaded once, so a single release is enough to unload it. The first panel derives
// "shop" from its object name and must leave common.zbund alone. The second has the same object
// name, but its explicit bundle name redirects the release to common.
TEST_F(PanelBundleTest, DestroyedPanelReleasesItsBundle) {
  ASSERT_EQ(loaded, 2);
  ASSERT_TRUE(Loaded("ui/shop.zbund"));
  ASSERT_TRUE(Loaded("common.zbund"));
  engine::Destroy(panel);
  engine.RunFrame();
  EXPECT_FALSE(Loaded("ui/shop.zbund"));
  EXPECT_TRUE(Loaded("common.zbund"));

  SceneObject* other = SceneObject::Create("ShopPanel");
  other->AddComponent<LuaBehaviour>()->SetUseAssetBundleName("common");
  engine::Destroy(other);
  engine.RunFrame();
  EXPECT_FALSE(Loaded("common.zbund"));
}

// Two panels listen to one button; the first handler destroys the button: the click stops
// there, and nothing reads the freed button's listeners.
TEST_F(LuaBehaviourTest, HandlerDestroyingItsButtonEndsTheClick) {
  Run(mgr, R"(
    function Kill(go) clicks[#clicks + 1] = "kill " .. go.name; Object.DestroyImmediate(go) end
  )");
  auto* other = SceneObject::Create("OtherPanel")->AddComponent<LuaBehaviour>();
  behaviour->AddClick(button, Fn("Kill"));
  // Click entries belong to one behaviour, so a second panel may register the same button name
  // without the duplicate error.
  other->AddClick(button, Fn("OnOther"));
  Click(button);
  EXPECT_EQ(Clicks(), "kill BtnBuy");
  // No frame has run since the click, so the button must already be gone when the handler's
  // DestroyImmediate returns.
  EXPECT_EQ(SceneObject::Find("BtnBuy"), nullptr);
}

}  // namespace
}  // namespace vuz
