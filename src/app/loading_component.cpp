/*
 * Drives the loading screen by looking up its child objects on each call, so a missing part costs
 * a log warning and that one update, not a crash. The animation is a chain of short routines: each
 * waits one frame time, shows its frame and starts the routine for the next. The chain has no end
 * of its own and runs until the component's routines are stopped.
 */
#include "app/loading_component.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"

namespace vuz {

engine::SceneObject* LoadingComponent::Part(const char* path) const {
  engine::SceneObject* go = GetGameObject().FindChild(path);
  if (!go)
    engine::Log::Warning(std::string("LoadingComponent: no child ") + path + " under " + Name());
  return go;
}

void LoadingComponent::SetProgress(const std::string& txt) {
  engine::SceneObject* go = Part("TextProgress");
  if (!go) return;
  if (auto* text = go->GetComponent<engine::Text>()) {
    text->SetText(txt);
  } else {
    engine::Log::Warning("LoadingComponent: TextProgress has no Text");
  }
}

void LoadingComponent::SetProgressImg(float nowIdx, float totIdx) {
  engine::SceneObject* go = Part("ImgProgress");
  if (!go) return;
  auto* rect = go->GetUiTransform();
  if (!rect) {
    engine::Log::Warning("LoadingComponent: ImgProgress has no UiTransform");
    return;
  }
  // With nowIdx 1 and totIdx 4 the width is 1 / 4 * 411 = 102.75. A zero total is caught here, and
  // the check below catches a NaN or infinite input.
  float width = totIdx == 0 ? 0 : nowIdx / totIdx * kBarWidth;
  if (!std::isfinite(width)) width = 0;
  rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
}

void LoadingComponent::PlayAnimation() {
  if (engine::SceneObject* first = Part("LoadAnimation/1")) first->SetActive(true);
  // Frame 1 is already showing, so the chain begins with frame 2.
  StartRoutine(ExcPlayAnimation(2));
}

engine::Routine LoadingComponent::ExcPlayAnimation(int idx) {
  co_await engine::WaitForSeconds(kFrameSeconds);
  for (int i = 1; i <= 3; ++i) {
    std::string path = "LoadAnimation/" + std::to_string(i);
    if (engine::SceneObject* frame = Part(path.c_str())) frame->SetActive(i == idx);
  }
  // Frames go 1, 2, 3, 1: for idx 3, idx + 1 is 4, which wraps to 1.
  int next = idx + 1 >= 4 ? 1 : idx + 1;
  StartRoutine(ExcPlayAnimation(next));
}

void LoadingComponent::StopAnimation() {
  StopAllRoutines();
}

// Only makes the object visible; the animation needs its own PlayAnimation call, also after a
// CloseLoading, which stops it.
void LoadingComponent::ShowLoading() {
  GetGameObject().SetActive(true);
}

void LoadingComponent::CloseLoading() {
  GetGameObject().SetActive(false);
  StopAllRoutines();
}

VUZ_REGISTER_COMPONENT(LoadingComponent, engine::Component) {}

}  // namespace vuz
