// Script face of the loading screen.
#include <memory>

#include "app/loading_component.h"
#include "engine/routine/pending_routine.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(LoadingComponent) {
  using vuz::LoadingComponent;
  lua::Class<LoadingComponent>("LoadingComponent")
      .Doc(
          "The boot's loading screen: progress text, progress bar and a three-frame animation. "
          "Its parts are children found by name on each use: \"TextProgress\", \"ImgProgress\", "
          "\"LoadAnimation/1\" to \"/3\".")
      .Base<engine::Component>()
      .Method("SetProgress", &LoadingComponent::SetProgress)
      .Params({"txt"})
      .Doc("Shows `txt` as the progress text.")
      .Method("SetProgressImg", &LoadingComponent::SetProgressImg)
      .Params({"nowIdx", "totIdx"})
      .Doc("Sets the bar to nowIdx / totIdx of its full width (0 when the ratio is undefined).")
      .Method("PlayAnimation", &LoadingComponent::PlayAnimation)
      .Doc("Starts the three-frame animation.")
      // Returned without starting it, as to host code; the script starts it
      // (loading:StartRoutine(loading:ExcPlayAnimation(2))).
      .Method("ExcPlayAnimation",
              [](LoadingComponent& c, int idx) {
                return std::make_shared<engine::PendingRoutine>(c.ExcPlayAnimation(idx));
              })
      .Params({"idx"})
      .Doc(
          "A routine (not started) that shows frame `idx` after one frame time and then starts "
          "the next; start it with `loading:StartRoutine(...)`.")
      .Method("CloseLoading", &LoadingComponent::CloseLoading)
      .Doc("Hides the loading screen.")
      .Method("ShowLoading", &LoadingComponent::ShowLoading)
      .Doc("Shows the loading screen.")
      .Method("StopAnimation", &LoadingComponent::StopAnimation)
      .Doc("Stops the animation.");
}
