/*
 * Opening a panel takes two steps: CreatePanel asks the resource manager for a template, and
 * OnPanelLoaded, called with the loaded assets, instantiates it under the panel root and hands the
 * new object to the script. IsLoadPaneling is set in the first step and cleared in the second, and
 * IsBeMainPanel answers false while it is set. Delayed calls run as routines of this component, so
 * they can be stopped singly or together. The random draws all end in GetDatas, which ranks keys
 * by a random number times their weight.
 */
#include "ui/panel_manager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "app/app_facade.h"
#include "app/defult_object_manager.h"
#include "app/manager_name.h"
#include "delivery/resource_manager.h"
#include "engine/assets/template_asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/layer_names.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/platform/system_info.h"
#include "engine/tween/tweens.h"
#include "ui/script_call.h"

namespace vuz {
namespace {
// More keys than this would only exhaust memory; no panel has that many choices.
constexpr int kMaxKeys = 1 << 20;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Packs the first four GUID bytes with the lowest first: 1, 2, 0, 0 gives 1 + 2 * 256 = 513. Each
// byte is widened to uint32_t before its shift, so one of 128 or more is not shifted into the sign
// bit of an int.
int32_t GuidSeed() {
  auto bytes = engine::SystemInfo::NewGuidBytes();
  uint32_t u = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
               uint32_t(bytes[3]) << 24;
  return static_cast<int32_t>(u);
}
}  // namespace

// A failed lookup stores nothing, so the next call tries again; callers must handle nullptr.
engine::Transform* PanelManager::Parent() {
  if (!parent) {
    DefultObjectManager* dom = DefultObjectManager::getInstance();
    engine::SceneObject* root = dom ? dom->GetUIRoot() : nullptr;
    if (root) parent = &root->GetTransform();
  }
  return parent.Get();
}

void PanelManager::CreatePanel(const std::string& name, const lua::LuaFunction& func,
                               const std::optional<std::string>& assetBundleName) {
  // The name "Shop" without a bundle name gives the template "ShopPanel" in the bundle
  // "shop.zbund". Only the bundle name is lowercased; the template name keeps its case.
  const std::string templateName = name + "Panel";
  const std::string abName = Lower(assetBundleName ? *assetBundleName : name) + ".zbund";
  // The guard compares the bare name, so an open "...Panel" never stops a second request.
  if (engine::Transform* root = Parent(); root && root->GetGameObject().FindDirectChild(name))
    return;
  // Set before the load is requested, so that the callback, however soon it comes, clears it last.
  IsLoadPaneling = true;
  auto* res = AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource);
  if (!res) {
    engine::Log::Error("PanelManager.CreatePanel " + name + ": no ResourceManager");
    return;
  }
  // The load may finish after this manager is gone, so the callback holds it weakly and then does
  // nothing. The template name and handle are captured by value because the caller's references
  // will have ended.
  engine::WeakRef<PanelManager> self = this;
  res->LoadTemplate(abName, templateName, [self, templateName, func](const AssetList& assets) {
    if (PanelManager* me = self.Get())
      me->OnPanelLoaded(templateName, assets.empty() ? nullptr : assets.front(), func);
  });
}

void PanelManager::OnPanelLoaded(const std::string& templateName, engine::Asset* asset,
                                 const lua::LuaFunction& func) {
  // dynamic_cast gives nullptr both for a null asset and for one of another type, so one test
  // covers an empty load and a wrong asset.
  auto* tmpl = dynamic_cast<engine::TemplateAsset*>(asset);
  if (!tmpl) return;  // the request ends silently; the loading flag stays set
  engine::Transform* root = Parent();
  if (!root) {
    engine::Log::Error("PanelManager: no panel root (GUI camera object) for " + templateName +
                       "; the panel is not made");
    return;
  }
  engine::SceneObject* go = tmpl->Instantiate(nullptr);
  go->SetName(templateName);
  go->SetLayer(engine::LayerNames::NameToLayer("Default"));
  go->GetTransform().SetParent(root, true);
  // Local scale and position are relative to the parent, so they are written after SetParent and
  // replace whatever it left there.
  go->GetTransform().SetLocalScale({1, 1, 1});
  go->GetTransform().SetLocalPosition({0, 0, 100});
  // Cleared before the script runs, so a script that calls IsBeMainPanel from its callback is not
  // told false merely because of this load.
  IsLoadPaneling = false;
  CallScript(func, "PanelManager.CreatePanel " + templateName, go);
}

// Adds the same suffix that CreatePanel does, so callers pass the bare name: "Shop" closes
// "ShopPanel". If no such panel is open, nothing happens.
void PanelManager::ClosePanel(const std::string& name) {
  engine::Transform* root = Parent();
  if (!root) return;
  if (engine::SceneObject* panel = root->GetGameObject().FindDirectChild(name + "Panel"))
    engine::Destroy(panel);
}

// Reads the stored root instead of calling Parent(), so it has no effect until another method has
// found the root.
void PanelManager::SetShowGUI(bool isShow) {
  if (engine::Transform* root = parent.Get()) root->GetGameObject().SetActive(isShow);
}

// A size of exactly -1 keeps that side as it is: (200, -1) sets the width to 200 and leaves the
// height. Both current sizes are read before either is written.
void PanelManager::ResizeImage(engine::SceneObject* window, float width, float height) {
  engine::UiTransform* rt = window ? window->GetUiTransform() : nullptr;
  if (!rt) return;
  if (width == -1) width = rt->Width();
  if (height == -1) height = rt->Height();
  rt->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
  rt->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
}

bool PanelManager::IsBeMainPanel() {
  if (IsLoadPaneling) return false;
  DefultObjectManager* dom = DefultObjectManager::getInstance();
  engine::SceneObject* cam = dom ? dom->GetGuiCamera() : nullptr;
  if (!cam) {
    engine::Log::Warning("PanelManager.IsBeMainPanel: no GUI camera object");
    return false;
  }
  // A missing "MainPanel" does not decide the answer; only one that exists but is switched off
  // gives false here.
  if (engine::SceneObject* main = cam->FindDirectChild("MainPanel"); main && !main->ActiveSelf())
    return false;
  const auto& kids = cam->Children();
  // The first three children are not tested. From index 3 on, a single active child means the main
  // panel is not in front, so the order of the children matters.
  for (size_t i = 3; i < kids.size(); ++i)
    if (kids[i]->ActiveSelf()) return false;
  return true;
}

// Any negative nScale stands for 1. The panel grows from a hundredth of its size in 0.2 s, and the
// OutBack ease carries it slightly past the target before it settles; z ends at 1 whatever nScale
// is.
void PanelManager::ShowOpenEffect(engine::SceneObject* panel, float nScale) {
  if (!panel) return;
  if (nScale < 0) nScale = 1;
  panel->SetActive(true);
  engine::Transform& t = panel->GetTransform();
  t.SetLocalScale({0.01f, 0.01f, 0.01f});
  engine::Tweens::Kill(t, true);
  engine::Tweens::Scale(t, {nScale, nScale, 1}, 0.2f).SetEase(engine::Ease::OutBack, 1);
}

// Keys 1 and 2 with weights 50 and 25 and draws 30 and 80 score 1500 and 2000, so key 2 comes
// first. A larger weight thus improves a key's chances without fixing them in proportion. Each
// entry is picked at most once, surplus weights are ignored, and a count of 0 gives an empty list.
std::vector<int> PanelManager::GetDatas(const std::vector<int>& datas,
                                        const std::vector<int>& widgets, int count) {
  if (widgets.size() < datas.size())
    throw std::out_of_range("GetDatas: " + std::to_string(widgets.size()) + " weights for " +
                            std::to_string(datas.size()) + " keys");
  if (count < 0 || size_t(count) > datas.size())
    throw std::out_of_range("GetDatas: count " + std::to_string(count) + " of " +
                            std::to_string(datas.size()) + " keys");
  std::vector<std::pair<int, int32_t>> pairs;
  pairs.reserve(datas.size());
  for (size_t i = 0; i < datas.size(); ++i) {
    // This reseeds the engine's generator itself, so other code drawing from engine::Random
    // continues from this seed too.
    engine::Random::InitState(GuidSeed());
    int r = engine::Random::Range(1, 100);
    // The 32-bit product of the original, wrapped instead of overflowing.
    int64_t product = int64_t(r) * int64_t(widgets[i]);
    // Only the low 32 bits are kept: a draw of 99 with weight 30000000 makes 2970000000, which is
    // stored as -1324967296 and sorts below every positive score.
    pairs.emplace_back(datas[i], static_cast<int32_t>(static_cast<uint32_t>(product)));
  }
  // std::sort is not stable, so the order of keys with equal scores is unspecified.
  std::sort(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(pairs[size_t(i)].first);
  return out;
}

// Returns the position, 1 to 4, of the winning weight. One key is requested out of four, so
// front() has an element to return.
int PanelManager::GetRandomByWidgets(int widget1, int widget2, int widget3, int widget4) {
  return GetDatas({1, 2, 3, 4}, {widget1, widget2, widget3, widget4}, 1).front();
}

// Returns a key from 1 to num. With equal weights the random draws alone decide, and 25 * 99 =
// 2475 stays far from wrapping. Both limits are tested before num sizes the vectors, where a
// negative value would become a huge size.
int PanelManager::GetRandomByNum(int num) {
  if (num < 1)
    throw std::out_of_range("GetRandomByNum: num must be 1 or more, not " + std::to_string(num));
  if (num > kMaxKeys)
    throw std::out_of_range("GetRandomByNum: num above " + std::to_string(kMaxKeys));
  std::vector<int> keys(static_cast<size_t>(num));
  std::vector<int> weights(static_cast<size_t>(num), 25);
  for (int i = 0; i < num; ++i) keys[size_t(i)] = i + 1;
  return GetDatas(keys, weights, 1).front();
}

// The handle is taken by value so that it lives in the coroutine's frame during the wait; a
// reference could dangle once DelayCall's caller has returned.
engine::Routine PanelManager::WaitThenCall(float time, lua::LuaFunction func) {
  if (time > 0) {
    co_await engine::WaitForSeconds(time);
  } else {
    // A time of zero or less still waits for the next frame, so the script function does not run
    // inside DelayCall.
    co_await engine::NextFrame();
  }
  lua::LuaFunction call = std::move(func);  // dropped, not disposed
  CallScript(call, "PanelManager.DelayCall");
}

engine::RoutineHandle PanelManager::DelayCall(float time, const lua::LuaFunction& func) {
  return StartRoutine(WaitThenCall(time, func));
}

void PanelManager::CancelDelayedCall(engine::RoutineHandle routine) {
  if (routine) StopRoutine(routine);
}

// The handle argument is ignored: every routine running on this component is stopped.
void PanelManager::CancelAllDelayedCalls(engine::RoutineHandle) {
  StopAllRoutines();
}

VUZ_REGISTER_COMPONENT(PanelManager, Manager) {
  c.Field("IsLoadPaneling", &PanelManager::IsLoadPaneling);
}

}  // namespace vuz
