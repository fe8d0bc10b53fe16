// Script face of the panel manager. Delayed calls hand the scripts a routine handle.
#include <memory>
#include <optional>

#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "ui/panel_manager.h"

namespace {
using engine::RoutineHandle;
using vuz::PanelManager;

// A null pointer gives a default RoutineHandle instead of a crash, so both cancel methods can pass
// the result straight on to the manager.
RoutineHandle Unbox(const std::shared_ptr<RoutineHandle>& h) {
  return h ? *h : RoutineHandle{};
}
}  // namespace

VUZ_LUA_BINDING(PanelManager) {
  lua::Class<PanelManager>("PanelManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("CreatePanel",
              [](PanelManager& p, const std::string& name, const lua::LuaFunction& f) {
                // This form takes only a name and a function and fills the third argument with
                // nullopt. The overload registered next is for scripts that supply the third
                // argument themselves.
                p.CreatePanel(name, f, std::nullopt);
              })
      .Method("CreatePanel", &PanelManager::CreatePanel)
      .Method("AddLuaBehaviour", &PanelManager::AddLuaBehaviour)
      .Method("ClosePanel", &PanelManager::ClosePanel)
      .Method("SetShowGUI", &PanelManager::SetShowGUI)
      .Method("ResizeImage", &PanelManager::ResizeImage)
      .Method("IsBeMainPanel", &PanelManager::IsBeMainPanel)
      .Method("ShowOpenEffect", &PanelManager::ShowOpenEffect)
      .Method("GetRandomByWidgets", &PanelManager::GetRandomByWidgets)
      .Method("GetRandomByNum", &PanelManager::GetRandomByNum)
      .Method("DelayCall",
              [](PanelManager& p, float time, const lua::LuaFunction& f) {
                // The check comes before the call is scheduled, so an empty function fails on the
                // script's own DelayCall line and no routine is started for it.
                if (!f) throw lua::ConversionError("PanelManager.DelayCall: expected a function");
                // The handle is moved into a shared box that the script keeps. Unbox copies the
                // value out again when the script passes the box to a cancel method.
                return std::make_shared<RoutineHandle>(p.DelayCall(time, f));
              })
      .Method("CancelDelayedCall",
              [](PanelManager& p, const std::shared_ptr<RoutineHandle>& h) {
                p.CancelDelayedCall(Unbox(h));
              })
      .Method("CancelAllDelayedCalls",
              [](PanelManager& p, const std::shared_ptr<RoutineHandle>& h) {
                p.CancelAllDelayedCalls(Unbox(h));
              })
      .ReadOnly("IsLoadPaneling", [](PanelManager& p) { return p.IsLoadPaneling; });
}
