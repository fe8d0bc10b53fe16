/*
 * Checks that labels drawn from a component's OnGUI are recorded for the frame in which they were
 * drawn. A small overlay component draws its text, and LastFrame is read after each frame to see
 * what arrived. The record is replaced frame by frame, so a label disappears as soon as it is no
 * longer drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/gui/gui.h"
#include "support/engine_fixture.h"

using namespace engine;

// Draws its text at a fixed place, like a debug overlay.
class GuiOverlay : public Component {
 public:
  std::string text = "hello";
  void OnGUI() override {
    if (!text.empty()) GUI::Label({10, 120, 960, 50}, text, {20, {1, 0, 0, 1}});
  }
};
VUZ_REGISTER_COMPONENT(GuiOverlay, Component) {}

namespace {

using GuiTest = testsupport::EngineTest;

TEST_F(GuiTest, EachFrameRecordsTheLabelsDrawnInIt) {
  auto* overlay = SceneObject::Create("Overlay")->AddComponent<GuiOverlay>();
  // Adding the component draws nothing yet, since OnGUI is called while a frame runs.
  EXPECT_TRUE(GUI::LastFrame().empty());
  engine.RunFrame();
  ASSERT_EQ(GUI::LastFrame().size(), 1u);
  const GuiLabel& l = GUI::LastFrame()[0];
  EXPECT_EQ(l.rect, Rect(10, 120, 960, 50));
  EXPECT_EQ(l.text, "hello");
  EXPECT_EQ(l.style.fontSize, 20);
  EXPECT_EQ(l.style.color, Color(1, 0, 0, 1));

  // With an empty text OnGUI makes no Label call, so the previous frame's label must be gone.
  overlay->text.clear();
  engine.RunFrame();
  EXPECT_TRUE(GUI::LastFrame().empty());
  overlay->text = "again";
  // The text is set again, so an empty record here can come just from the object being inactive.
  overlay->GetGameObject().SetActive(false);
  engine.RunFrame();
  EXPECT_TRUE(GUI::LastFrame().empty());
}

}  // namespace
