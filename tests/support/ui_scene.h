#pragma once
// A screen-sized canvas with a raycaster and a current event system with its input module,
// plus boxes to hit and scripted pointer samples that go through the real loop.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/standalone_input_module.h"

namespace testsupport {

struct UiScene {
  UiScene() {
    canvas = engine::SceneObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* es = engine::SceneObject::Create("EventSystem");
    system = es->AddComponent<engine::EventSystem>();
    es->AddComponent<engine::StandaloneInputModule>();
  }
  // A square image of `size` centred at screen pixel (cx, cy) of the 1080 x 1920 screen.
  engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, float cx, float cy,
                           float size = 200) {
    auto* go = engine::SceneObject::Create(name, true);
    go->GetUiTransform()->SetSizeDelta({size, size});
    go->GetTransform().SetParent(&(parent ? parent : canvas)->GetTransform(), false);
    go->GetTransform().SetPosition({cx - 540, cy - 960, 0});
    go->AddComponent<engine::Image>();
    return go;
  }
  // One frame with one pointer sample.
  static void Sample(float x, float y, bool down) {
    engine::Input::QueueSample({{x, y}, down, true, 0});
    engine::Engine::Current().RunFrame();
  }
  static void Tap(float x, float y) {
    Sample(x, y, true);
    Sample(x, y, false);
  }

  engine::SceneObject* canvas = nullptr;
  engine::EventSystem* system = nullptr;
};

}  // namespace testsupport
