// Script face of the panel manager. Delayed calls hand the scripts a routine handle.
#include <memory>
#include <optional>

#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "ui/panel_manager.h"

namespace {
using engine::RoutineHandle;
using vuz::PanelManager;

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
                p.CreatePanel(name, f, std::nullopt);
              })
      .Params({"name", "func"})
      .Method("CreatePanel", &PanelManager::CreatePanel)
      .Params({"name", "func", "abName"})
      .Method("AddLuaBehaviour", &PanelManager::AddLuaBehaviour)
      .Params({"go"})
      .Method("ClosePanel", &PanelManager::ClosePanel)
      .Params({"name"})
      .Method("SetShowGUI", &PanelManager::SetShowGUI)
      .Params({"isShow"})
      .Method("ResizeImage", &PanelManager::ResizeImage)
      .Params({"window", "width", "height"})
      .Method("IsBeMainPanel", &PanelManager::IsBeMainPanel)
      .Method("ShowOpenEffect", &PanelManager::ShowOpenEffect)
      .Params({"panel", "nScale"})
      .Method("GetRandomByWidgets", &PanelManager::GetRandomByWidgets)
      .Params({"widget1", "widget2", "widget3", "widget4"})
      .Method("GetRandomByNum", &PanelManager::GetRandomByNum)
      .Params({"num"})
      .Method("DelayCall",
              [](PanelManager& p, float time, const lua::LuaFunction& f) {
                if (!f) throw lua::ConversionError("PanelManager.DelayCall: expected a function");
                return std::make_shared<RoutineHandle>(p.DelayCall(time, f));
              })
      .Params({"time", "func"})
      .Method("CancelDelayedCall",
              [](PanelManager& p, const std::shared_ptr<RoutineHandle>& h) {
                p.CancelDelayedCall(Unbox(h));
              })
      .Params({"routine"})
      .Method("CancelAllDelayedCalls",
              [](PanelManager& p, const std::shared_ptr<RoutineHandle>& h) {
                p.CancelAllDelayedCalls(Unbox(h));
              })
      .Params({"routine"})
      .ReadOnly("IsLoadPaneling", [](PanelManager& p) { return p.IsLoadPaneling; });
}
