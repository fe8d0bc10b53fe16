// Script face of the scene object registry: its lookups and every wired-up field.
#include "app/defult_object_manager.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(DefultObjectManager) {
  using vuz::DefultObjectManager;
  lua::Class<DefultObjectManager>("DefultObjectManager")
      .Doc(
          "The objects the first scene wires up (canvas, UI root, cameras, tips and loading "
          "roots, guide anchors), reached through one instance.")
      .Module("Harnwick")
      .Base<engine::Component>()
      .Static("getInstance", &DefultObjectManager::getInstance)
      .Doc("The registry that woke last; nil when none.")
      .StaticProperty(
          "instance", [] { return DefultObjectManager::instance.Get(); },
          [](DefultObjectManager* m) { DefultObjectManager::instance = m; })
      .Doc("The same as getInstance(); assignable.")
      .Method("GetGuiCamera", &DefultObjectManager::GetGuiCamera)
      .Doc("The GUI camera object.")
      .Method("GetUseCamera", &DefultObjectManager::GetUseCamera)
      .Doc("The GUI camera object while it is active, else the main camera object.")
      .Method("GetTipsRoot", &DefultObjectManager::GetTipsRoot)
      .Doc("The object tips are shown under.")
      .Method("UpdateAudioListn", &DefultObjectManager::UpdateAudioListn)
      .Doc("Leaves exactly one of the two cameras' audio listeners enabled.")
      .Method("GetUIRoot", &DefultObjectManager::GetUIRoot)
      .Doc("Where panels go: the GUI camera object (not UIRoot).")
      .Field("MainCanvas", &DefultObjectManager::MainCanvas)
      .Doc("The main canvas object: UI built from code goes below it.")
      .Field("UIRoot", &DefultObjectManager::UIRoot)
      .Doc("The UI root object.")
      .Field("GuiCameraObject", &DefultObjectManager::GuiCameraObject)
      .Doc("The GUI camera's object.")
      .Field("MapContainer", &DefultObjectManager::MapContainer)
      .Doc("The object the game map goes under.")
      .Field("MainGameParent", &DefultObjectManager::MainGameParent)
      .Doc("The object the gameplay goes under.")
      .Field("GoMainCamera", &DefultObjectManager::GoMainCamera)
      .Doc("The main camera's object.")
      .Field("TipsRoot", &DefultObjectManager::TipsRoot)
      .Doc("The object tips go under.")
      .Field("LoadingRoot", &DefultObjectManager::LoadingRoot)
      .Doc("The loading screen's object.")
      .Field("GuideUI", &DefultObjectManager::GuideUI)
      .Doc("The UI guide anchor.")
      .Field("GuideGame", &DefultObjectManager::GuideGame)
      .Doc("The gameplay guide anchor.")
      .Field("width", &DefultObjectManager::width)
      .Doc("Reference design width in canvas units (1080).")
      .Field("height", &DefultObjectManager::height)
      .Doc("Reference design height in canvas units.");
}
