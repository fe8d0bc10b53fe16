#pragma once
// Registry of the scene objects that the first scene wires up (canvas, UI root, cameras, tips
// and loading roots, guide anchors), reached by managers and scripts through one instance.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/weak_ref.h"

namespace vuz {

class DefultObjectManager : public engine::Component {
 public:
  // Set when a registry wakes; a later one replaces it.
  static inline engine::WeakRef<DefultObjectManager> instance;
  static DefultObjectManager* getInstance() { return instance.Get(); }

  void Awake() override;

  engine::SceneObject* GetGuiCamera() const { return GuiCameraObject.Get(); }
  // The GUI camera object: panels go under it, not under UIRoot.
  engine::SceneObject* GetUIRoot() const { return GuiCameraObject.Get(); }
  // The GUI camera object while it is active, else the main camera object.
  engine::SceneObject* GetUseCamera() const;
  engine::SceneObject* GetTipsRoot() const { return TipsRoot.Get(); }
  // Leaves exactly one of the two cameras' audio listeners enabled.
  void UpdateAudioListn();

  engine::WeakRef<engine::SceneObject> MainCanvas;
  engine::WeakRef<engine::SceneObject> UIRoot;
  engine::WeakRef<engine::SceneObject> GuiCameraObject;
  engine::WeakRef<engine::SceneObject> MapContainer;
  engine::WeakRef<engine::SceneObject> MainGameParent;
  engine::WeakRef<engine::SceneObject> GoMainCamera;
  engine::WeakRef<engine::SceneObject> TipsRoot;
  engine::WeakRef<engine::SceneObject> LoadingRoot;
  engine::WeakRef<engine::Transform> GuideUI;
  engine::WeakRef<engine::Transform> GuideGame;
  int width = 1080;  // reference design size
  int height = 1920;
};

}  // namespace vuz
