// Script face of the panel manager. Delayed calls hand the scripts a routine handle.
#include <memory>
#include <optional>

#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "ui/panel_manager.h"

namespace {
using engine::RoutineHandle;
using vuz::PanelManager;

// Turns the shared pointer a script holds back into the plain handle the manager's cancel methods
// take. A null pointer, which is what nil from a script becomes, gives a default-constructed
// handle, so neither cancel method has to deal with pointers.
RoutineHandle Unbox(const std::shared_ptr<RoutineHandle>& h) {
  return h ? *h : RoutineHandle{};
}
}  // namespace

// Methods whose C++ signature suits a script are bound directly. The lambdas cover the rest: a
// missing bundle name, a nil function that has to be refused, and routine handles, which travel to
// and from scripts inside a shared pointer.
VUZ_LUA_BINDING(PanelManager) {
  // CreatePanel is registered twice under one name, once with two arguments and once with three,
  // so both forms have to keep distinct parameter lists.
  lua::Class<PanelManager>("PanelManager")
      .Doc(
          "Opens panels made from templates in bundles under the panel root (the GUI camera's "
          "object), closes them, and offers services around them.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("CreatePanel",
              [](PanelManager& p, const std::string& name, const lua::LuaFunction& f) {
                // A member pointer cannot leave out an argument, so the short form passes nullopt
                // for the bundle name, and the bundle then follows from the panel name: "Shop"
                // means template "ShopPanel" in "shop.zbund".
                p.CreatePanel(name, f, std::nullopt);
              })
      .Params({"name", "func"})
      .Doc(
          "Loads template `name`..\"Panel\" from bundle lower(name)..\".zbund\" and makes a NEW "
          "copy on every call, named `name`..\"Panel\", under the panel root at local (0, 0, "
          "100), scale 1; then calls `func(panel)` on a later frame. Two calls make two panels. "
          "Nothing happens (and func is not called) when the root has a child named exactly "
          "`name`, or the template is missing.")
      .TypeOf("func", "fun(panel: GameObject)|nil")
      .Method("CreatePanel", &PanelManager::CreatePanel)
      .Params({"name", "func", "abName"})
      .Doc("The same from bundle lower(abName)..\".zbund\".")
      .TypeOf("func", "fun(panel: GameObject)|nil")
      .Method("AddLuaBehaviour", &PanelManager::AddLuaBehaviour)
      .Params({"go"})
      .Doc("Does nothing (kept for old scripts): a panel's LuaBehaviour comes with its template.")
      .Method("ClosePanel", &PanelManager::ClosePanel)
      .Params({"name"})
      .Doc(
          "Destroys the panel `name`..\"Panel\" at the end of the frame (the first one found); "
          "nothing when none is open.")
      .Method("SetShowGUI", &PanelManager::SetShowGUI)
      .Params({"isShow"})
      .Doc("Shows or hides the whole panel root (once it is known).")
      .Method("ResizeImage", &PanelManager::ResizeImage)
      .Params({"window", "width", "height"})
      .Doc(
          "Sets the size of `window`'s UiTransform in canvas units, keeping its anchors; -1 keeps "
          "that side. nil or a non-UI object does nothing.")
      .Method("IsBeMainPanel", &PanelManager::IsBeMainPanel)
      .Doc(
          "Whether the main panel is the one in front: no panel request pending, \"MainPanel\" "
          "active, and no other panel open beyond the first three children.")
      .Method("ShowOpenEffect", &PanelManager::ShowOpenEffect)
      .Params({"panel", "nScale"})
      .Doc(
          "Activates `panel` and scales it up from 0.01 to (nScale, nScale, 1) over 0.2 s (a "
          "negative nScale counts as 1). nil does nothing.")
      .Method("GetRandomByWidgets", &PanelManager::GetRandomByWidgets)
      .Params({"widget1", "widget2", "widget3", "widget4"})
      .Doc(
          "A weighted draw of 1 to 4: each key gets a random 1..99 times its weight and the "
          "largest wins (a weight of 0 never wins against a positive one).")
      .Method("GetRandomByNum", &PanelManager::GetRandomByNum)
      .Params({"num"})
      .Doc("An even draw of a whole number from 1 to `num`; num below 1 raises an error.")
      .Method("DelayCall",
              [](PanelManager& p, float time, const lua::LuaFunction& f) {
                // Checked before anything is scheduled, so the error is raised in the script that
                // made the bad call and no routine is started for it.
                if (!f) throw lua::ConversionError("PanelManager.DelayCall: expected a function");
                // The handle is boxed in the same pointer type the two cancel methods accept, so a
                // script can store it and pass it back unchanged.
                return std::make_shared<RoutineHandle>(p.DelayCall(time, f));
              })
      .Params({"time", "func"})
      .Doc(
          "Calls `func()` once after `time` seconds of game time (scaled; stops while paused) and "
          "returns a handle for CancelDelayedCall. nil raises an error.")
      .TypeOf("func", "fun()")
      .Method("CancelDelayedCall",
              [](PanelManager& p, const std::shared_ptr<RoutineHandle>& h) {
                // Unbox lets a script cancel without first checking whether it ever stored a
                // handle.
                p.CancelDelayedCall(Unbox(h));
              })
      .Params({"routine"})
      .Doc(
          "Stops a delayed call before it fires (its function is never called); a finished or nil "
          "handle does nothing.")
      .Method("CancelAllDelayedCalls",
              [](PanelManager& p, const std::shared_ptr<RoutineHandle>& h) {
                // The C++ method has a handle parameter, so one is passed on even though it
                // selects nothing; a script may leave it nil.
                p.CancelAllDelayedCalls(Unbox(h));
              })
      .Params({"routine"})
      .Doc("Stops every pending delayed call of the panel manager; the argument is ignored.")
      .ReadOnly("IsLoadPaneling", [](PanelManager& p) { return p.IsLoadPaneling; })
      .Doc("True while a panel request waits for its template.");
}
