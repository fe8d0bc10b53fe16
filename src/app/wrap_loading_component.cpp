// Script face of the loading screen.
#include "app/loading_component.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(LoadingComponent) {
  using vuz::LoadingComponent;
  lua::Class<LoadingComponent>("LoadingComponent")
      .Base<engine::Component>()
      .Method("SetProgress", &LoadingComponent::SetProgress)
      .Method("SetProgressImg", &LoadingComponent::SetProgressImg)
      .Method("PlayAnimation", &LoadingComponent::PlayAnimation)
      // A routine cannot cross to scripts: the script's call runs it on the component.
      .Method("ExcPlayAnimation",
              [](LoadingComponent& c, int idx) { c.StartRoutine(c.ExcPlayAnimation(idx)); })
      .Method("CloseLoading", &LoadingComponent::CloseLoading)
      .Method("ShowLoading", &LoadingComponent::ShowLoading)
      .Method("StopAnimation", &LoadingComponent::StopAnimation);
}
