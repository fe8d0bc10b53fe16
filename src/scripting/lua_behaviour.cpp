/*
 * Ties script click handlers to a panel's buttons and undoes them when the panel is destroyed.
 * AddClick stores a record under the object's name and hooks a listener on its button; RemoveClick
 * and ClearClick pass the record to Silence before erasing it. OnDestroy clears the clicks first,
 * then calls the script module named after the object, and last releases the bundle and memory.
 */
#include "scripting/lua_behaviour.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/resource_manager.h"
#include "delivery/util.h"
#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "lua/lua_error.h"
#include "lua/object_box.h"

namespace vuz {

void LuaBehaviour::AddClick(engine::SceneObject* go, const lua::LuaFunction& luafunc) {
  if (!go || !luafunc) return;
  const std::string& name = go->Name();
  if (buttons.count(name))
    throw std::invalid_argument("a click handler for " + name + " is already added");
  Click& click = buttons[name];
  click.func = luafunc;
  auto* button = go->GetComponent<engine::Button>();
  if (!button) throw std::invalid_argument(name + " has no Button");
  click.button = button;
  // Held weakly, so the listener does not keep the scene object alive.
  engine::WeakRef<engine::SceneObject> target = go;
  lua::LuaFunction func = luafunc;
  click.listener = button->OnClick().AddListener([func, target] {
    // A click has no script caller to hand the error to.
    try {
      func.Invoke(target.Get());
    } catch (const lua::LuaError& e) {
      engine::Log::Error(e.what());
    }
  });
}

void LuaBehaviour::Silence(Click& click) {
  click.func.Dispose();
  // The button may have been destroyed before the panel; then there is no listener left to remove.
  if (engine::Button* b = click.button.Get()) b->OnClick().RemoveListener(click.listener);
}

void LuaBehaviour::RemoveClick(engine::SceneObject* go) {
  if (!go) return;
  // Relies on the object still bearing the name it had in AddClick.
  auto it = buttons.find(go->Name());
  if (it == buttons.end()) return;
  Silence(it->second);
  buttons.erase(it);
}

void LuaBehaviour::ClearClick() {
  for (auto& [name, click] : buttons) Silence(click);
  buttons.clear();
}

std::string LuaBehaviour::BundleToRelease(const std::string& objectName,
                                          const std::string& assetBundleName) {
  if (!assetBundleName.empty()) return assetBundleName;
  std::string name = objectName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string panel = "panel";
  // "MainPanel" becomes "mainpanel", then "main". The search resumes where the last match was cut,
  // so text joined across the cut is not matched again: "papanelnel" ends as "panel".
  for (size_t at = name.find(panel); at != std::string::npos; at = name.find(panel, at))
    name.erase(at, panel.size());
  return name;
}

void LuaBehaviour::OnDestroy() {
  const std::string name = GetGameObject().Name();
  ClearClick();
  // The panel is cleaned up even when its script's OnDestroy fails.
  try {
    Util::CallMethod(name, "OnDestroy");
  } catch (const lua::LuaError& e) {
    engine::Log::Error(e.what());
  }
  // An object "MainPanel" with no bundle name set releases "main.zbund"; without a resource
  // manager this step is skipped.
  if (auto* res = AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource))
    res->UnloadAssetBundle(BundleToRelease(name, assetBundleName) + ".zbund", false);
  Util::ClearMemory();
  engine::Log::Info("~" + name + " was destroy!");
}

VUZ_REGISTER_COMPONENT(LuaBehaviour, View) {
  c.Field("assetBundleName", &LuaBehaviour::assetBundleName);
}

}  // namespace vuz
