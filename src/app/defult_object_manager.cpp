/*
 * Publishes the scene's registry of shared objects and chooses between its GUI and main cameras.
 * Awake makes this component the shared instance and turns multi-touch off for the whole input
 * system. The object references are weak, so the methods check them before use.
 */
#include "app/defult_object_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"

namespace vuz {
namespace {

void EnableListener(engine::SceneObject* go, bool enabled) {
  if (!go) return;
  if (auto* listener = go->GetComponent<engine::AudioListener>()) {
    listener->SetEnabled(enabled);
  } else {
    // A camera without a listener is only logged, so the other camera is still handled.
    engine::Log::Warning("UpdateAudioListn: " + go->Name() + " has no AudioListener");
  }
}

}  // namespace

void DefultObjectManager::Awake() {
  instance = this;
  engine::Input::SetMultiTouchEnabled(false);
}

// The result can still be nullptr, when the GUI camera is gone or inactive and the main camera
// reference is empty.
engine::SceneObject* DefultObjectManager::GetUseCamera() const {
  engine::SceneObject* gui = GuiCameraObject.Get();
  return gui && gui->ActiveInHierarchy() ? gui : GoMainCamera.Get();
}

void DefultObjectManager::UpdateAudioListn() {
  engine::SceneObject* main = GoMainCamera.Get();
  bool mainActive = main && main->ActiveInHierarchy();
  EnableListener(GuiCameraObject.Get(), mainActive);
  EnableListener(main, !mainActive);
}

VUZ_REGISTER_COMPONENT(DefultObjectManager, engine::Component) {
  // Each string is the name its field is registered under, separate from the C++ member name. When
  // a member is renamed, its string has to stay the same for anything that refers to the field by
  // name.
  c.Field("MainCanvas", &DefultObjectManager::MainCanvas)
      .Field("UIRoot", &DefultObjectManager::UIRoot)
      .Field("GuiCameraObject", &DefultObjectManager::GuiCameraObject)
      .Field("MapContainer", &DefultObjectManager::MapContainer)
      .Field("MainGameParent", &DefultObjectManager::MainGameParent)
      .Field("GoMainCamera", &DefultObjectManager::GoMainCamera)
      .Field("TipsRoot", &DefultObjectManager::TipsRoot)
      .Field("LoadingRoot", &DefultObjectManager::LoadingRoot)
      .Field("GuideUI", &DefultObjectManager::GuideUI)
      .Field("GuideGame", &DefultObjectManager::GuideGame)
      .Field("width", &DefultObjectManager::width)
      .Field("height", &DefultObjectManager::height);
}

}  // namespace vuz
