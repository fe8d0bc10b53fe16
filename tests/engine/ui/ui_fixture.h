/*
 * Lets a UI test drive pointer input and compare the resulting events as strings such as
 * "front:click". UiTest owns the list and publishes it through the global g_events; each Recorder
 * appends its object's name and the event to it. The events therefore appear in the order of
 * delivery across all objects. The global is valid only while a UiTest exists, so components that
 * write to it belong in tests using that fixture.
 */
#pragma once
// The UI scene of the support folder and a recorder component that notes every event it
// gets.
#include <string>
#include <vector>

#include "engine/ui/event_handlers.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace uitest {

inline std::vector<std::string>* g_events = nullptr;

class Recorder : public engine::Component,
                 public engine::IPointerClickHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
 public:
  void Note(const char* what) {
    // Events that arrive with no fixture alive, for example during teardown, are dropped.
    if (g_events) g_events->push_back(Name() + ":" + what);
  }
  void OnPointerClick(const engine::PointerEventData&) override { Note("click"); }
  void OnPointerDown(const engine::PointerEventData&) override { Note("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Note("up"); }
  void OnPointerEnter(const engine::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const engine::PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(const engine::PointerEventData& d) override {
    Note("begin");
    // Keeps the object that the event names as dragged when the drag begins.
    dragObject = d.pointerDrag.Get();
  }
  void OnDrag(const engine::PointerEventData&) override { Note("drag"); }
  void OnEndDrag(const engine::PointerEventData&) override { Note("end"); }
  void OnDrop(const engine::PointerEventData&) override { Note("drop"); }
  engine::SceneObject* dragObject = nullptr;
};

class UiTest : public testsupport::EngineTest {
 protected:
  // scene is declared before canvas and system, so it is fully built when they are read from it
  // here.
  UiTest() : canvas(scene.canvas), system(scene.system) { g_events = &events; }
  // This body runs before the members and the base are destroyed. Clearing the pointer first keeps
  // recorders from writing to the list after it has gone.
  ~UiTest() override { g_events = nullptr; }

  engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, float cx, float cy,
                           float size = 200) {
    return scene.Box(name, parent, cx, cy, size);
  }
  void Sample(float x, float y, bool down) { scene.Sample(x, y, down); }
  void Tap(float x, float y) { scene.Tap(x, y); }

  testsupport::UiScene scene;
  std::vector<std::string> events;
  engine::SceneObject* canvas = nullptr;
  engine::EventSystem* system = nullptr;
};

}  // namespace uitest
