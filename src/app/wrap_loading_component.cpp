// Script face of the loading screen.
#include <memory>

#include "app/loading_component.h"
#include "engine/routine/pending_routine.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(LoadingComponent) {
  using vuz::LoadingComponent;
  lua::Class<LoadingComponent>("LoadingComponent")
      .Base<engine::Component>()
      .Method("SetProgress", &LoadingComponent::SetProgress)
      .Params({"txt"})
      .Method("SetProgressImg", &LoadingComponent::SetProgressImg)
      .Params({"nowIdx", "totIdx"})
      .Method("PlayAnimation", &LoadingComponent::PlayAnimation)
      // Returned without starting it, as to host code; the script starts it
      // (loading:StartRoutine(loading:ExcPlayAnimation(2))).
      .Method("ExcPlayAnimation",
              [](LoadingComponent& c, int idx) {
                return std::make_shared<engine::PendingRoutine>(c.ExcPlayAnimation(idx));
              })
      .Params({"idx"})
      .Method("CloseLoading", &LoadingComponent::CloseLoading)
      .Method("ShowLoading", &LoadingComponent::ShowLoading)
      .Method("StopAnimation", &LoadingComponent::StopAnimation);
}
