// The asset bundle manager over real bundles in a temp data directory.
#include "delivery/resource_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "delivery/util.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/material.h"
#include "engine/assets/template_asset.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "lua/class_builder.h"
#include "lua/lua_state.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using engine::AssetClass;
using Names = std::vector<std::string>;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// The name is pasted into the JSON without escaping, so it must not contain quotes or backslashes;
// "Root" gives {"name": "Root"}.
std::vector<uint8_t> TemplateBytes(const std::string& name) {
  return Bytes(R"({"name": ")" + name + R"("})");
}

// One manifest entry and the content of its bundle. Paths are relative to the data directory, and
// dependencies use the same spelling as the paths. The order of the list matters too: a lookup by
// bare file name settles on the first match.
struct BundleSpec {
  std::string path;
  // Each name becomes one Template asset. An empty list still puts the path into the manifest, but
  // WriteContent then writes no bundle for it.
  std::vector<std::string> templates;
  std::vector<std::string> dependencies;
};

// Every bundle of the manifest; "missing.zbund" has no file, "broken.zbund" is not a bundle.
const std::vector<BundleSpec> kBundles = {
    {"ui/shop.zbund", {"ShopPanel", "ShopItem"}, {}},
    {"a/dup.zbund", {"DupA"}, {}},
    {"b/dup.zbund", {"DupB"}, {}},
    {"root.zbund", {"Root"}, {}},
    {"common/atlas.zbund", {"Atlas"}, {}},
    {"ui/bag.zbund", {"BagPanel"}, {"common/atlas.zbund"}},
    {"ui/chest.zbund", {"ChestPanel"}, {"common/atlas.zbund"}},
    {"common/base.zbund", {"Base"}, {}},
    {"common/mid.zbund", {"Mid"}, {"common/base.zbund"}},
    {"ui/late.zbund", {"LatePanel"}, {"common/mid.zbund"}},
    {"missing.zbund", {}, {}},
    {"broken.zbund", {}, {}},
};

class ResourceManagerTest : public testsupport::EngineTest {
 protected:
  // The order matters here: the old configuration is copied before it is replaced, and the data
  // path is read only once the temp directory is configured. The bundle cache is shared by the
  // whole process while every test reuses the same paths and hashes, so it is emptied before new
  // content is written.
  ResourceManagerTest() : saved(engine::Application::Config()) {
    root = tmp.path();
    engine::ApplicationConfig c = saved;
    c.platform = engine::RuntimePlatform::Android;
    c.persistentDataPath = root.string();
    engine::Application::Configure(c);
    data = Util::DataPath();
    engine::BundleCache::Shared().ClearCache();
    WriteContent();
    res = engine::SceneObject::Create("GameManager")->AddComponent<ResourceManager>();
  }
  // The configuration is global to the process, so it is put back for whatever test runs next.
  ~ResourceManagerTest() override { engine::Application::Configure(saved); }

  void WriteContent() {
    std::vector<engine::AssetBundleManifest::Entry> entries;
    for (const BundleSpec& b : kBundles) {
      // The entry is added before the check for templates, so the manifest also lists paths that
      // have no usable file. The hash depends on the path alone and is therefore the same in every
      // test.
      entries.push_back({b.path, "hash-of-" + b.path, b.dependencies});
      if (b.templates.empty()) continue;
      engine::BundleWriter w;
      for (const std::string& t : b.templates) w.Add(t, AssetClass::Template, TemplateBytes(t));
      // A material beside the templates gives the class tests a name that exists in the bundle but
      // under a different class.
      if (b.path == "ui/shop.zbund")
        w.Add("Gold", AssetClass::Material, Bytes(R"({"shader": "UI/Default"})"));
      Write(b.path, w);
    }
    // An ofstream creates no directories; this works because the Write calls in the loop above
    // have already made the data directory.
    std::ofstream(data + "broken.zbund") << "not a zip archive";
    // The manifest travels as an asset inside a bundle of its own, stored as "StreamingAssets"
    // without the .zbund ending.
    engine::BundleWriter manifest;
    std::string json = engine::AssetBundleManifest("AssetBundleManifest", entries).ToJson();
    manifest.Add(engine::AssetBundleManifest::kAssetName, AssetClass::Manifest, Bytes(json));
    Write("StreamingAssets", manifest);
  }
  // A failed ASSERT returns from this function only and needs it to be void; the fixture carries
  // on after recording the failure.
  void Write(const std::string& path, const engine::BundleWriter& w) {
    fs::create_directories(fs::path(data + path).parent_path());
    std::string error;
    ASSERT_TRUE(w.Write(data + path, &error)) << error;
  }

  // Nothing loads unless frames run, so waiting means driving them. The condition is tested before
  // each frame, so one that already holds costs no frame, and once more at the end, so a result
  // that arrives in the last frame still counts. The condition must therefore tolerate repeated
  // calls.
  bool RunUntil(const std::function<bool()>& done, int frames = 120) {
    for (int i = 0; i < frames && !done(); ++i) engine.RunFrame();
    return done();
  }
  // Gives false when the success callback has not come within the default 120 frames.
  bool Initialize() {
    bool ok = false;
    res->Initialize("StreamingAssets", [&] { ok = true; });
    return RunUntil([&] { return ok; });
  }
  // Loads templates and waits for the answer: their names, "none" for a none entry.
  std::optional<Names> Load(const std::string& ab, const Names& names) {
    // The optional tells "never answered" apart from "answered with an empty list". Each answered
    // call also adds one reference to the bundle, which a test has to balance with an unload if it
    // wants the bundle gone.
    std::optional<Names> got;
    res->LoadTemplate(ab, names, [&](const AssetList& objs) { got = NamesOf(objs); });
    RunUntil([&] { return got.has_value(); });
    return got;
  }
  // Keeps the length and order of the answer, so a test can see which requested slot stayed null.
  static Names NamesOf(const AssetList& objs) {
    Names out;
    for (engine::Asset* a : objs) out.push_back(a ? a->Name() : "none");
    return out;
  }
  // INT_MIN stands for "not loaded". Zero would be ambiguous, because a bundle can stay in memory
  // with a count of 0 while a request for it is waiting.
  int Count(const std::string& path) {
    AssetBundleInfo* info = res->GetLoadedAssetBundle(path);
    return info ? info->m_ReferencedCount : INT_MIN;
  }
  // Compares whole lines, unlike the log's Contains, which these tests also use with fragments of
  // a line.
  bool HasLine(const std::string& text) const {
    for (const engine::LogEntry& e : log->Entries())
      if (e.text == text) return true;
    return false;
  }

  // Declared first because the constructor's initialiser list fills it; the destructor reads it
  // back.
  engine::ApplicationConfig saved;
  testsupport::TempDir tmp{"vuzres"};
  fs::path root;
  // Used as a plain string prefix for file paths, so it has to end with a separator.
  std::string data;
  // A plain pointer to the component that the constructor adds to its scene object; the fixture
  // never deletes it.
  ResourceManager* res = nullptr;
};

TEST_F(ResourceManagerTest, InitializeReadsTheManifestFromTheDataDirectory) {
  ASSERT_TRUE(Initialize());
  EXPECT_EQ(res->BaseDownloadingURL(), "file:///" + data);
  ASSERT_NE(res->Manifest(), nullptr);
  // All 12 entries count, including the two without a usable bundle: the list comes from the
  // manifest, not from the files on disk.
  ASSERT_EQ(res->AllManifest().size(), kBundles.size());
  EXPECT_EQ(res->AllManifest().front(), "ui/shop.zbund");
  // The manifest's own bundle stays loaded, which is why later tests find one bundle more than
  // they asked for.
  EXPECT_NE(res->GetLoadedAssetBundle("StreamingAssets"), nullptr);
}

// Two ways to fail: the first name has no file at all, the second is a real bundle that lacks the
// manifest asset. The first logged text also shows .zbund being appended to the given name.
TEST_F(ResourceManagerTest, InitializeWithoutAManifestNeverReportsSuccess) {
  struct Case {
    std::string bundle, logged;
  } cases[] = {{"gone/nothing", "OnLoadAsset--->>>gone/nothing.zbund"},
               {"ui/shop", "ui/shop holds no AssetBundleManifest"}};
  for (const Case& c : cases) {
    bool ok = false;
    res->Initialize(c.bundle, [&] { ok = true; });
    // The callback is expected not to come, so there is no condition to wait for; a fixed run of
    // frames gives it the chance to appear wrongly.
    engine.RunFrames(30);
    EXPECT_FALSE(ok) << c.bundle;
    EXPECT_TRUE(log->Contains(c.logged, engine::LogLevel::Error)) << c.bundle;
    EXPECT_EQ(res->Manifest(), nullptr);
  }
}

// A bare name is matched against the file names in the manifest without regard to case, with or
// without the ending. A name containing a slash is lowercased and given the ending, with no check
// that it is listed. "StreamingAssets" is matched exactly, so its lowercase form fails like an
// unknown name.
TEST_F(ResourceManagerTest, NamesResolveAgainstTheManifest) {
  ASSERT_TRUE(Initialize());
  struct Case {
    std::string name;
    std::optional<std::string> path;
  } cases[] = {
      {"StreamingAssets", "StreamingAssets"},
      {"DUP", "a/dup.zbund"},  // the first entry with that file name, in any folder
      {"dup.zbund", "a/dup.zbund"},
      {"Root", "root.zbund"},
      {"UI/Shop", "ui/shop.zbund"},
      {"not/listed", "not/listed.zbund"},  // a path is taken as it is
      {"streamingassets", std::nullopt},
      {"nothing", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(res->GetRealAssetPath(c.name), c.path) << c.name;
  EXPECT_TRUE(HasLine("GetRealAssetPath Error:>>nothing"));
  EXPECT_TRUE(HasLine("GetRealAssetPath Error:>>streamingassets"));
}

// "Shop" and "ui/shop" both resolve to ui/shop.zbund, so the second request joins the first one's
// queue instead of starting another load.
TEST_F(ResourceManagerTest, TwoRequestsInOneFrameShareOneLoadAndAreServedInOrder) {
  ASSERT_TRUE(Initialize());
  // Each callback stores its tag with its answer, so the order of the calls can be checked as well
  // as their content.
  std::vector<std::pair<int, AssetList>> calls;
  res->LoadTemplate("Shop", "ShopPanel", [&](const AssetList& o) { calls.emplace_back(1, o); });
  res->LoadTemplate("ui/shop", Names{"ShopItem", "Missing", "ShopPanel"},
                    [&](const AssetList& o) { calls.emplace_back(2, o); });
  // Pending requests are looked up by resolved path, not by the name a caller used.
  EXPECT_TRUE(res->HasPendingRequests("ui/shop.zbund"));
  ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(NamesOf(calls[0].second), Names{"ShopPanel"});
  EXPECT_EQ(NamesOf(calls[1].second), (Names{"ShopItem", "none", "ShopPanel"}));
  // One bundle served both: the same template object came twice.
  EXPECT_EQ(calls[0].second[0], calls[1].second[2]);
  EXPECT_NE(dynamic_cast<engine::TemplateAsset*>(calls[0].second[0]), nullptr);
  // The count follows served requests, not assets: four names were asked for in two requests,
  // which makes 2.
  EXPECT_EQ(Count("ui/shop.zbund"), 2);
  EXPECT_FALSE(res->HasPendingRequests("ui/shop.zbund"));
}

// The loaders filter by class. Both names exist in the bundle, one as a template and one as a
// material, so a wav request gets a null in each slot rather than a shorter list or no answer.
TEST_F(ResourceManagerTest, AssetsOfAnotherClassAreNone) {
  ASSERT_TRUE(Initialize());
  std::optional<Names> got;
  res->LoadWav("Shop", Names{"ShopPanel", "Gold"}, [&](const AssetList& o) { got = NamesOf(o); });
  ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
  EXPECT_EQ(*got, (Names{"none", "none"}));
  EXPECT_EQ(Count("ui/shop.zbund"), 1);  // still served
}

TEST_F(ResourceManagerTest, UnloadCountsDownAndUnloadsAtTheLastUser) {
  ASSERT_TRUE(Initialize());
  AssetList first;
  res->LoadTemplate("shop", "ShopPanel", [&](const AssetList& o) { first = o; });
  // A second request for the same bundle raises the count to 2, so the first unload below must
  // leave it in memory.
  ASSERT_EQ(Load("shop", {"ShopPanel"}), Names{"ShopPanel"});
  // A weak reference watches the asset without keeping it alive, so it shows when the thorough
  // unload destroys it.
  engine::WeakRef<engine::Asset> panel(first.at(0));

  // The count goes from 2 to 1 and nothing is dropped, so both log lines report the same 2
  // bundles: the shop and the manifest.
  res->UnloadAssetBundle("Shop", true);
  EXPECT_EQ(Count("ui/shop.zbund"), 1);
  EXPECT_TRUE(HasLine("2 assetbundle(s) in memory before unloading ui/shop.zbund"));
  EXPECT_TRUE(HasLine("2 assetbundle(s) in memory after unloading ui/shop.zbund"));
  EXPECT_TRUE(panel);

  // The first unload logged the same "2 assetbundle(s)" line, so the log is emptied to prove that
  // the second one writes it again.
  log->Clear();
  res->UnloadAssetBundle("Shop", true);
  EXPECT_EQ(res->GetLoadedAssetBundle("ui/shop.zbund"), nullptr);
  EXPECT_TRUE(HasLine("2 assetbundle(s) in memory before unloading ui/shop.zbund"));
  EXPECT_TRUE(HasLine("ui/shop.zbund has been unloaded successfully"));
  EXPECT_TRUE(HasLine("1 assetbundle(s) in memory after unloading ui/shop.zbund"));
  EXPECT_FALSE(panel);  // thorough: the assets taken from it went too

  // Loaded again on the next request.
  EXPECT_EQ(Load("shop", {"ShopItem"}), Names{"ShopItem"});
  EXPECT_EQ(Count("ui/shop.zbund"), 1);
}

TEST_F(ResourceManagerTest, UnloadWhileARequestWaitsKeepsTheBundle) {
  ASSERT_TRUE(Initialize());
  ASSERT_TRUE(Load("shop", {"ShopPanel"}));
  bool served = false;
  res->LoadTemplate("shop", "ShopItem", [&](const AssetList&) { served = true; });
  ASSERT_TRUE(res->HasPendingRequests("ui/shop.zbund"));
  // This takes back the only reference, from 1 to 0, while the second request is still queued. The
  // bundle must survive that, since the queued request is about to read from it; serving the
  // request lifts the count back to 1.
  res->UnloadAssetBundle("shop", false);
  EXPECT_EQ(Count("ui/shop.zbund"), 0);
  EXPECT_FALSE(log->Contains("has been unloaded successfully"));
  ASSERT_TRUE(RunUntil([&] { return served; }));
  EXPECT_EQ(Count("ui/shop.zbund"), 1);
}

// The names fail at different stages. "nothing" is not in the manifest and is refused at once,
// "missing" resolves but has no file, and "broken" has a file that is not a bundle. In each case
// the callback stays silent and only the log tells.
TEST_F(ResourceManagerTest, RefusedNamesAndBadBundlesNeverAnswer) {
  ASSERT_TRUE(Initialize());
  struct Case {
    std::string name, logged;
  } cases[] = {{"nothing", "GetRealAssetPath Error:>>nothing"},
               {"missing", "OnLoadAsset--->>>missing.zbund"},
               {"broken", "OnLoadAsset--->>>broken.zbund"}};
  for (const Case& c : cases) {
    // Twice: a failed load leaves nothing behind that would swallow the next request.
    for (int attempt = 0; attempt < 2; ++attempt) {
      log->Clear();
      bool answered = false;
      res->LoadTemplate(c.name, "Any", [&](const AssetList&) { answered = true; });
      engine.RunFrames(30);
      EXPECT_FALSE(answered) << c.name;
      EXPECT_TRUE(HasLine(c.logged)) << c.name;
      EXPECT_FALSE(res->HasPendingRequests(c.name + ".zbund"));
    }
  }
  res->UnloadAssetBundle("nothing", true);  // refused as well: no counts logged
  // The log was last cleared at the start of the final attempt, so this covers that attempt and
  // the unload above.
  EXPECT_FALSE(log->Contains("assetbundle(s) in memory"));
}

TEST_F(ResourceManagerTest, DependenciesAreLoadedFirstAndCounted) {
  ASSERT_TRUE(Initialize());
  std::optional<Names> got;
  bool bagBeforeAtlas = false;
  res->LoadTemplate("bag", "BagPanel", [&](const AssetList& o) { got = NamesOf(o); });
  // The condition runs between frames, which makes it a probe of the state after each one, not
  // just a test for the end.
  RunUntil([&] {
    // Two bundles beside the manifest only once the dependency is in.
    if (res->LoadedBundleCount() == 2 && !res->GetLoadedAssetBundle("common/atlas.zbund"))
      bagBeforeAtlas = true;
    return got.has_value();
  });
  EXPECT_EQ(got, Names{"BagPanel"});
  EXPECT_FALSE(bagBeforeAtlas);
  EXPECT_EQ(Count("ui/bag.zbund"), 1);
  EXPECT_EQ(Count("common/atlas.zbund"), 1);  // the dependant's hold

  // The count of bag falls from 1 to 0, and unloading it releases its hold on the atlas, which
  // also falls from 1 to 0 and goes. Only the manifest is left.
  res->UnloadAssetBundle("bag", false);
  EXPECT_TRUE(HasLine("ui/bag.zbund has been unloaded successfully"));
  EXPECT_TRUE(HasLine("common/atlas.zbund has been unloaded successfully"));
  EXPECT_EQ(res->LoadedBundleCount(), 1u);

  // A dependency already loaded gains a reference and keeps it past the dependant's unload.
  ASSERT_TRUE(Load("atlas", {"Atlas"}));
  ASSERT_TRUE(Load("bag", {"BagPanel"}));
  // One reference comes from the direct request for the atlas, the other from bag, which depends
  // on it.
  EXPECT_EQ(Count("common/atlas.zbund"), 2);
  res->UnloadAssetBundle("bag", false);
  EXPECT_EQ(Count("common/atlas.zbund"), 1);
}

// Unloading the first of two dependants used to unload the dependency they share.
TEST_F(ResourceManagerTest, ASharedDependencyStaysUntilItsLastDependantGoes) {
  ASSERT_TRUE(Initialize());
  // Both passes share one manager. The second can start from the same state because the first ends
  // with everything but the manifest unloaded.
  for (bool sameFrame : {false, true}) {
    SCOPED_TRACE(sameFrame ? "both requested in one frame" : "one after the other");
    std::optional<Names> bag, chest;
    res->LoadTemplate("bag", "BagPanel", [&](const AssetList& o) { bag = NamesOf(o); });
    if (!sameFrame) {
      ASSERT_TRUE(RunUntil([&] { return bag.has_value(); }));
    }
    res->LoadTemplate("chest", "ChestPanel", [&](const AssetList& o) { chest = NamesOf(o); });
    ASSERT_TRUE(RunUntil([&] { return bag && chest; }));
    // One hold for each of the two dependants, whether the second found the atlas loaded or still
    // on its way.
    EXPECT_EQ(Count("common/atlas.zbund"), 2);

    res->UnloadAssetBundle("bag", false);
    EXPECT_EQ(Count("common/atlas.zbund"), 1);
    ASSERT_NE(res->GetLoadedAssetBundle("ui/chest.zbund"), nullptr);
    // The chest is already in memory, so this only raises its own count to 2; it then takes two
    // unloads to let it go.
    EXPECT_EQ(Load("chest", {"ChestPanel"}), Names{"ChestPanel"});

    res->UnloadAssetBundle("chest", false);  // the second served request
    // Still 1: the chest's first unload leaves the chest loaded, and a dependency is released only
    // when its dependant really goes.
    EXPECT_EQ(Count("common/atlas.zbund"), 1);
    res->UnloadAssetBundle("chest", false);
    EXPECT_EQ(res->LoadedBundleCount(), 1u);  // the manifest only
  }
}

// late needs mid, and mid needs base. After both loads mid has two references, its own request and
// late's hold, so unloading late leaves mid and therefore base in place. Unloading mid then takes
// base with it.
TEST_F(ResourceManagerTest, AChainOfDependenciesGoesWithItsLastUser) {
  ASSERT_TRUE(Initialize());
  ASSERT_EQ(Load("late", {"LatePanel"}), Names{"LatePanel"});
  ASSERT_EQ(Load("mid", {"Mid"}), Names{"Mid"});
  res->UnloadAssetBundle("late", false);
  EXPECT_NE(res->GetLoadedAssetBundle("common/mid.zbund"), nullptr);
  EXPECT_NE(res->GetLoadedAssetBundle("common/base.zbund"), nullptr);
  res->UnloadAssetBundle("mid", false);
  EXPECT_EQ(res->LoadedBundleCount(), 1u);
}

TEST_F(ResourceManagerTest, ADependencyStillLoadingElsewhereIsWaitedFor) {
  ASSERT_TRUE(Initialize());
  // "mid" first loads its own dependency, so it lands after "late", which needs it.
  std::optional<Names> mid, late;
  res->LoadTemplate("mid", "Mid", [&](const AssetList& o) { mid = NamesOf(o); });
  res->LoadTemplate("late", "LatePanel", [&](const AssetList& o) { late = NamesOf(o); });
  ASSERT_TRUE(RunUntil([&] { return mid && late; }));
  EXPECT_EQ(late, Names{"LatePanel"});
  // Every failed load logs this prefix, so its absence shows that the unfinished dependency was
  // not treated as a failure.
  EXPECT_FALSE(log->Contains("OnLoadAsset--->>>"));
}

// The throwing callback is queued first on purpose: the error must be caught and logged without
// leaving the second request unserved.
TEST_F(ResourceManagerTest, AFailingCallbackDoesNotStopTheOnesBehindIt) {
  ASSERT_TRUE(Initialize());
  bool second = false;
  res->LoadTemplate("shop", "ShopPanel",
                    [](const AssetList&) { throw std::runtime_error("boom"); });
  res->LoadTemplate("shop", "ShopItem", [&](const AssetList&) { second = true; });
  ASSERT_TRUE(RunUntil([&] { return second; }));
  EXPECT_TRUE(log->Contains("boom", engine::LogLevel::Error));
  // The request whose callback threw counts as served too, so its reference has to be given back
  // like any other.
  EXPECT_EQ(Count("ui/shop.zbund"), 2);
}

// Assets cross to scripts as objects of a class of their own; the probe gives them a name.
void RegisterAssetProbe() {
  // Both script tests call this before BindClasses, so that the class and its name property are
  // registered by the time the state binds them.
  lua::Class<engine::Asset>("Asset").Base<engine::Object>().ReadOnly("name", &engine::Asset::Name);
  lua::ClassRegistry::Instance().Resolve();
}

TEST_F(ResourceManagerTest, ScriptFunctionsGetTheArrayAndAreDisposed) {
  RegisterAssetProbe();
  lua::LuaState state;
  state.BindClasses();
  ASSERT_TRUE(Initialize());
  // Each recorder reads slots 1 to 3 whatever the length of the answer, Lua arrays starting at 1.
  // A null asset and a slot past the end both show as "none".
  state.DoString(R"(
    seen = {}
    function record(tag)
      return function(objs)
        local names = {}
        for i = 1, 3 do names[i] = objs[i] and objs[i].name or "none" end
        seen[#seen + 1] = tag .. ":" .. table.concat(names, ",")
      end
    end
    function fail(objs) error("script says no") end)");
  // Every call makes a fresh closure under a global of its own, so disposing of one function
  // cannot affect another.
  auto make = [&](const std::string& tag) {
    state.DoString("on_" + tag + " = record('" + tag + "')");
    return state.GetFunction("on_" + tag);
  };
  lua::LuaFunction t = make("t"), m = make("m"), x = make("x"), bad = state.GetFunction("fail");
  // The failing script function goes first, so the three recorders behind it also prove that a
  // script error does not stop the queue.
  res->LoadTemplate("shop", Names{"ShopPanel", "Gold"}, bad);
  res->LoadTemplate("shop", Names{"ShopPanel", "Gold"}, t);
  res->LoadMaterial("shop", Names{"ShopPanel", "Gold"}, m);
  res->LoadTexture("shop", Names{"Gold"}, x);
  // The failing function records nothing on the script side, so the wait is for the queue to empty
  // rather than for a number of results.
  ASSERT_TRUE(RunUntil([&] { return !res->HasPendingRequests("ui/shop.zbund"); }));
  auto seen = state.DoString("return table.concat(seen, ';')");
  ASSERT_TRUE(seen && !seen->empty());
  // Both t and m ask for ShopPanel and Gold, and each finds only the one of its own class. Their
  // third slot was never requested, and x asked for a single name that is not a texture.
  EXPECT_EQ((*seen)[0].String(), "t:ShopPanel,none,none;m:none,Gold,none;x:none,none,none");
  EXPECT_TRUE(log->Contains("script says no", engine::LogLevel::Error));
  // A function is released once its request has been served, even when the call raised an error.
  for (const lua::LuaFunction* f : {&t, &m, &x, &bad}) EXPECT_FALSE(f->IsAlive());
  EXPECT_EQ(Count("ui/shop.zbund"), 4);
}

// Drives the manager from a script alone: the requests are made inside the Initialize callback
// because names can only be resolved once the manifest is there. A table and a single string are
// both accepted as asset names.
TEST_F(ResourceManagerTest, ScriptsReachEveryOperation) {
  RegisterAssetProbe();
  lua::LuaState state;
  state.BindClasses();
  state.DoString(R"(
    seen = {}
    local function add(text) seen[#seen + 1] = text end
    function go(res)
      res:Initialize("StreamingAssets", function()
        res:LoadTemplate("shop", {"ShopPanel"}, function(objs) add("list:" .. objs[1].name) end)
        res:LoadTemplate("shop", "ShopItem", function(objs) add("one:" .. objs[1].name) end)
        res:LoadWav("shop", {"Gold"}, function(objs) add("wav:" .. tostring(objs[1])) end)
      end)
    end
    assert(Harnwick.ResourceManager ~= nil)
    function done(res) res:UnloadAssetBundle("Shop", false) end)");
  state.GetFunction("go").Invoke(res);
  // Count gives INT_MIN until the bundle is loaded, so the condition holds only after all three
  // requests have been served.
  ASSERT_TRUE(RunUntil([&] { return Count("ui/shop.zbund") == 3; }));
  auto seen = state.DoString("return table.concat(seen, ';')");
  ASSERT_TRUE(seen && !seen->empty());
  EXPECT_EQ((*seen)[0].String(), "list:ShopPanel;one:ShopItem;wav:nil");
  state.GetFunction("done").Invoke(res);
  EXPECT_EQ(Count("ui/shop.zbund"), 2);
}

}  // namespace
}  // namespace vuz
