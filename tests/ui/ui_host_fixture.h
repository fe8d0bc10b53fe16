#pragma once
// The host's UI scene for tests: the script runtime, the scene object registry with a GUI
// camera object (two fixed children; the main panel makes the third) and a tips root with
// its "TipItem" template, a resource manager over bundles written into the data directory,
// and the UI scene of the support folder (canvas, event system) for pointer input.
#include <filesystem>
#include <map>
#include <string>

#include "app/defult_object_manager.h"
#include "delivery/resource_manager.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_writer.h"
#include "engine/core/ui_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scripting/lua_host_fixture.h"
#include "support/ui_scene.h"

namespace vuz::uitest {

class UiHostTest : public scripttest::LuaHostTest {
 protected:
  UiHostTest() {
    mgr = StartedManager();
    auto* reg = engine::SceneObject::Create("Registry");
    gui = engine::SceneObject::Create("GuiCamera", true);
    gui->AddComponent<engine::Canvas>();
    for (const char* n : {"Back", "Guide"}) Child(gui, n);
    tips = engine::SceneObject::Create("TipsRoot", true);
    tips->AddComponent<engine::Canvas>();
    tipItem = Child(tips, "TipItem");
    tipItem->GetUiTransform()->SetSizeDelta({900, 90});
    tipItem->AddComponent<engine::Image>();
    Child(tipItem, "Text")->AddComponent<engine::Text>();
    tipItem->SetActive(false);
    dom = reg->AddComponent<DefultObjectManager>();
    dom->GuiCameraObject = gui;
    dom->TipsRoot = tips;
    DefultObjectManager::instance = dom;
  }
  ~UiHostTest() override { DefultObjectManager::instance = nullptr; }

  static engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) {
    auto* go = engine::SceneObject::Create(name, true);
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    return go;
  }

  // Writes the bundles (bundle -> template name -> template JSON) and a manifest of them,
  // and starts a resource manager on it.
  void WriteBundles(const std::map<std::string, std::map<std::string, std::string>>& bundles) {
    engine::BundleCache::Shared().ClearCache();
    std::vector<engine::AssetBundleManifest::Entry> entries;
    for (const auto& [path, templates] : bundles) {
      entries.push_back({path, "hash-" + path, {}});
      engine::BundleWriter w;
      for (const auto& [name, json] : templates)
        w.Add(name, engine::AssetClass::Template, std::vector<uint8_t>(json.begin(), json.end()));
      Save(path, w);
    }
    engine::BundleWriter manifest;
    std::string json = engine::AssetBundleManifest("AssetBundleManifest", entries).ToJson();
    manifest.Add(engine::AssetBundleManifest::kAssetName, engine::AssetClass::Manifest,
                 std::vector<uint8_t>(json.begin(), json.end()));
    Save("StreamingAssets", manifest);
    res = AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    bool ok = false;
    res->Initialize("StreamingAssets", [&] { ok = true; });
    for (int i = 0; i < 60 && !ok; ++i) engine.RunFrame();
    ASSERT_TRUE(ok);
  }
  void Save(const std::string& path, const engine::BundleWriter& w) {
    std::filesystem::path p = Util::DataPath() + path;
    std::filesystem::create_directories(p.parent_path());
    std::string error;
    ASSERT_TRUE(w.Write(p.string(), &error)) << error;
  }
  lua::LuaResults Lua(const std::string& chunk) { return Run(mgr, chunk); }

  LuaManager* mgr = nullptr;
  ResourceManager* res = nullptr;
  DefultObjectManager* dom = nullptr;
  engine::SceneObject* gui = nullptr;
  engine::SceneObject* tips = nullptr;
  engine::SceneObject* tipItem = nullptr;
};

}  // namespace vuz::uitest
