// Script face of the scene object registry: its lookups and every wired-up field.
#include "app/defult_object_manager.h"
#include "lua/class_builder.h"

// Lets scripts reach the registry object and, through it, the cameras, roots and canvas of the
// scene. A script gets the object from getInstance or the instance property, then calls its
// lookups or uses its fields. The property's getter unwraps the held reference to a plain pointer,
// and its setter replaces the reference that host code shares.
VUZ_LUA_BINDING(DefultObjectManager) {
  using vuz::DefultObjectManager;
  // The quoted names are what scripts write, so renaming a host member must leave them as they
  // are, unusual spellings included.
  lua::Class<DefultObjectManager>("DefultObjectManager")
      .Module("Harnwick")
      .Base<engine::Component>()
      .Static("getInstance", &DefultObjectManager::getInstance)
      .StaticProperty(
          "instance", [] { return DefultObjectManager::instance.Get(); },
          [](DefultObjectManager* m) { DefultObjectManager::instance = m; })
      .Method("GetGuiCamera", &DefultObjectManager::GetGuiCamera)
      .Method("GetUseCamera", &DefultObjectManager::GetUseCamera)
      .Method("GetTipsRoot", &DefultObjectManager::GetTipsRoot)
      .Method("UpdateAudioListn", &DefultObjectManager::UpdateAudioListn)
      .Method("GetUIRoot", &DefultObjectManager::GetUIRoot)
      .Field("MainCanvas", &DefultObjectManager::MainCanvas)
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
