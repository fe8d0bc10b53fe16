#pragma once
// The panel manager (registered as "PanelManager"): opens panels made from object templates
// in bundles under the panel root (the GUI camera's object), closes them, and offers the
// scripts a few services around panels: showing the panel root, resizing an element, asking
// whether the main panel is in front, the open effect, weighted random draws and delayed
// calls.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/manager.h"
#include "engine/assets/asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/weak_ref.h"
#include "engine/routine/routine.h"
#include "lua/lua_function.h"

namespace vuz {

class PanelManager : public Manager {
 public:
  // The panel root, filled on first use from the scene object registry; nullptr without one.
  engine::Transform* Parent();

  void CreatePanel(const std::string& name, const lua::LuaFunction& func,
                   const std::optional<std::string>& assetBundleName);
  void AddLuaBehaviour(engine::SceneObject*) {}
  void ClosePanel(const std::string& name);
  void SetShowGUI(bool isShow);
  void ResizeImage(engine::SceneObject* window, float width, float height);
  bool IsBeMainPanel();
  void ShowOpenEffect(engine::SceneObject* panel, float nScale);
  int GetRandomByWidgets(int widget1, int widget2, int widget3, int widget4);
  int GetRandomByNum(int num);
  engine::RoutineHandle DelayCall(float time, const lua::LuaFunction& func);
  void CancelDelayedCall(engine::RoutineHandle routine);
  void CancelAllDelayedCalls(engine::RoutineHandle routine);

  // Weighted draw: the keys of the `count` largest r x weight, r drawn 1..99 per key from the
  // engine's generator reseeded from a fresh GUID each time. Throws std::out_of_range when
  // `count` exceeds the keys or there are fewer weights than keys.
  static std::vector<int> GetDatas(const std::vector<int>& datas, const std::vector<int>& widgets,
                                   int count);

  bool IsLoadPaneling = false;

 private:
  engine::Routine WaitThenCall(float time, lua::LuaFunction func);
  void OnPanelLoaded(const std::string& templateName, engine::Asset* asset,
                     const lua::LuaFunction& func);

  engine::WeakRef<engine::Transform> parent;
  bool parentFilled_ = false;
};

}  // namespace vuz
