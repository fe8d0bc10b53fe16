// The scene object registry wired from a scene file.
#include <gtest/gtest.h>

#include "app/app_scene.h"
#include "app/defult_object_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

// Loads a fresh scene for each test and checks the registry found in it: the object references it
// holds, the camera it reports as in use, and which camera's audio listener is enabled. The
// registry pointer is fetched only after the scene has loaded. The tests then switch cameras by
// deactivating scene objects.
class DefultObjectManagerTest : public testsupport::EngineTest {
 protected:
  DefultObjectManagerTest() {
    // Turned on before the scene loads, so that finding it off afterwards shows the registry's
    // wake-up changed it.
    engine::Input::SetMultiTouchEnabled(true);
    testscene::Load();
    registry = DefultObjectManager::getInstance();
  }
  engine::SceneObject* Obj(const char* path) { return engine::SceneObject::Find(path); }
  bool Listening(const char* path) {
    return Obj(path)->GetComponent<engine::AudioListener>()->Enabled();
  }
  DefultObjectManager* registry = nullptr;
};

TEST_F(DefultObjectManagerTest, WakingSetsTheInstanceTurnsMultiTouchOffAndReadsTheFields) {
  ASSERT_NE(registry, nullptr);
  EXPECT_FALSE(engine::Input::MultiTouchEnabled());
  EXPECT_EQ(registry->MainCanvas.Get(), Obj("Canvas"));
  EXPECT_EQ(registry->GetTipsRoot(), Obj("Canvas/Tips"));
  EXPECT_EQ(registry->LoadingRoot.Get(), Obj("Canvas/Loading"));
  EXPECT_EQ(registry->GuideUI.Get(), &Obj("Canvas/UIRoot")->GetTransform());
  EXPECT_EQ(registry->GuideGame.Get(), nullptr);
  EXPECT_EQ(registry->width, 720);
  EXPECT_EQ(registry->height, 1920);
  EXPECT_EQ(registry->GetGuiCamera(), Obj("GuiCamera"));
  EXPECT_EQ(registry->GetUIRoot(), Obj("GuiCamera"));  // the camera object, not UIRoot
}

TEST_F(DefultObjectManagerTest, UseCameraAndListenerFollowWhichCameraIsActive) {
  engine::SceneObject* gui = Obj("GuiCamera");
  engine::SceneObject* main = Obj("MainCamera");
  EXPECT_EQ(registry->GetUseCamera(), gui);
  registry->UpdateAudioListn();  // main camera active: the GUI camera listens
  EXPECT_TRUE(Listening("GuiCamera"));
  EXPECT_FALSE(Listening("MainCamera"));

  gui->SetActive(false);
  EXPECT_EQ(registry->GetUseCamera(), main);

  // Both cameras are inactive now. With the main camera off the listener moves to it, the reverse
  // of the case above. The checks go through held pointers and so need no lookup of an inactive
  // object.
  main->SetActive(false);
  registry->UpdateAudioListn();
  EXPECT_FALSE(gui->GetComponent<engine::AudioListener>()->Enabled());
  EXPECT_TRUE(main->GetComponent<engine::AudioListener>()->Enabled());
}

TEST_F(DefultObjectManagerTest, DestroyedRegistryReadsAsNone) {
  // The fixture's registry pointer dangles after this, so only getInstance() may be asked.
  engine::DestroyImmediate(Obj("Registry"));
  EXPECT_EQ(DefultObjectManager::getInstance(), nullptr);
}

}  // namespace
}  // namespace vuz
