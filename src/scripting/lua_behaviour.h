#pragma once
// The component of a script-driven panel: keeps the script click handlers of its buttons by
// button name, and when the panel goes it disposes them, tells the panel's script module,
// releases the panel's bundle and cleans up memory.
#include <map>
#include <string>

#include "app/view.h"
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "lua/lua_function.h"

namespace vuz {

class LuaBehaviour : public View {
 public:
  // A second handler for one button name throws std::invalid_argument and changes nothing;
  // a `go` without a Button throws std::invalid_argument after the handler is recorded.
  void AddClick(engine::SceneObject* go, const lua::LuaFunction& luafunc);
  void RemoveClick(engine::SceneObject* go);
  void ClearClick();
  void SetUseAssetBundleName(const std::string& abName) { assetBundleName = abName; }

  void OnDestroy() override;

  // The bundle a destroyed panel releases, without its ".zbund": the object name lower-cased
  // with every "panel" removed, unless a non-empty bundle name was given.
  static std::string BundleToRelease(const std::string& objectName,
                                     const std::string& assetBundleName);
  bool HasClick(const std::string& name) const { return buttons.count(name) != 0; }

  std::string assetBundleName;

 private:
  struct Click {
    lua::LuaFunction func;
    engine::WeakRef<engine::Button> button;
    int listener = 0;
  };
  static void Silence(Click& click);

  std::map<std::string, Click> buttons;
};

}  // namespace vuz
