// Pointer delivery through scripted input, the loop's input phase, raycasts and the module.
#include <algorithm>
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/core/destruction.h"
#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Says no to every hit, like the ignore-raycast components.
class RejectAll : public engine::Component, public engine::IRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vec2, engine::Camera*) override { return false; }
};

// Fails on the click alone, so the other events of a tap are not disturbed.
class Thrower : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(const engine::PointerEventData&) override {
    throw std::runtime_error("boom");
  }
};

// Records selection changes only. It handles no pointer events, so a list filled by these
// components holds nothing but select and deselect.
class Selectable : public engine::Component,
                   public engine::ISelectHandler,
                   public engine::IDeselectHandler {
 public:
  // Needs a live UiTest, whose constructor sets g_events; unlike Recorder::Note, this does not
  // test it for null.
  void OnSelect(const engine::BaseEventData&) override { g_events->push_back(Name() + ":select"); }
  void OnDeselect(const engine::BaseEventData&) override {
    g_events->push_back(Name() + ":deselect");
  }
};

// Destroys a chosen object, at once, when it hears a chosen event (and records like Recorder).
class Destroyer : public Recorder {
 public:
  void Hear(const char* what) {
    Note(what);
    if (engine::Object* v = victim.Get(); v && when == what) {
      victim = nullptr;
      engine::DestroyImmediate(v);
    }
  }
  void OnPointerClick(const engine::PointerEventData&) override { Hear("click"); }
  void OnPointerDown(const engine::PointerEventData&) override { Hear("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Hear("up"); }
  void OnPointerEnter(const engine::PointerEventData&) override { Hear("enter"); }
  void OnPointerExit(const engine::PointerEventData&) override { Hear("exit"); }
  void OnBeginDrag(const engine::PointerEventData&) override { Hear("begin"); }
  void OnDrag(const engine::PointerEventData&) override { Hear("drag"); }
  void OnEndDrag(const engine::PointerEventData&) override { Hear("end"); }
  void OnDrop(const engine::PointerEventData&) override { Hear("drop"); }
  std::string when;
  engine::WeakRef<engine::Object> victim;
};

using EventDelivery = UiTest;

// A handler at any step of a press-drag-release sequence may destroy what the sequence still
// holds: its own object, its panel, the event system's object or the canvas. The later steps
// skip what is gone, and the next sequence works (under ASan a stale pointer would show).
TEST_F(EventDelivery, AHandlerThatDestroysAtAnyStepEndsNothingButWhatItDestroyed) {
  const char* steps[] = {"enter", "down", "begin", "drag", "up", "drop", "end", "exit", "click"};
  const char* victims[] = {"self", "panel", "system", "canvas"};
  // Taken while the scene is whole; destroys what of it is left.
  auto remains = [](testsupport::UiScene& s) {
    std::vector<engine::WeakRef<engine::Object>> parts = {s.canvas, &s.system->GetGameObject()};
    return [parts] {
      for (auto& p : parts)
        if (p) engine::DestroyImmediate(p.Get());
    };
  };
  remains(scene)();
  for (const char* step : steps) {
    for (const char* victim : victims) {
      SCOPED_TRACE(std::string(step) + " destroys " + victim);
      testsupport::UiScene s;  // a fresh scene each time: the canvas may go
      auto gone = remains(s);
      auto* panel = s.Box("panel", s.canvas, 540, 960, 800);
      auto* button = s.Box("button", panel, 540, 960);
      auto* drop = s.Box("drop", s.canvas, 540, 1600);
      std::string v = victim;
      engine::Object* target = v == "self"    ? static_cast<engine::Object*>(button)
                               : v == "panel" ? static_cast<engine::Object*>(panel)
                               : v == "system"
                                   ? static_cast<engine::Object*>(&s.system->GetGameObject())
                                   : static_cast<engine::Object*>(s.canvas);
      for (auto* go : {button, drop}) {
        auto* d = go->AddComponent<Destroyer>();
        d->when = step;
        d->victim = target;
      }
      if (std::string(step) == "click") {
        s.Tap(540, 960);
      } else {
        s.Sample(540, 960, true);
        s.Sample(560, 1300, true);  // past the threshold: begin drag, drag
        s.Sample(540, 1600, true);  // over the drop box
        s.Sample(540, 1600, false);
      }
      bool heard = std::find_if(events.begin(), events.end(), [&](const std::string& e) {
                     return e.ends_with(std::string(":") + step);
                   }) != events.end();
      EXPECT_TRUE(heard);
      events.clear();
      engine::Engine::Current().RunFrame();
      gone();
    }
  }
  // A new scene delivers as before.
  testsupport::UiScene s;
  s.Box("box", s.canvas, 540, 960)->AddComponent<Recorder>();
  s.Tap(540, 960);
  EXPECT_THAT(events, ElementsAre("box:enter", "box:down", "box:up", "box:click", "box:exit"));
}

TEST_F(EventDelivery, TapGoesToTheTopmostGraphicOnly) {
  // At 600 wide, back fully surrounds the default 200 wide front box at the same centre, so the
  // tap hits both. The later sibling lies on top.
  auto* back = Box("back", canvas, 540, 960, 600);
  back->AddComponent<Recorder>();
  auto* front = Box("front", canvas, 540, 960);
  front->AddComponent<Recorder>();
  Tap(540, 960);
  // The back one is a sibling, not an ancestor: it hears nothing.
  EXPECT_THAT(events,
              ElementsAre("front:enter", "front:down", "front:up", "front:click", "front:exit"));
}

TEST_F(EventDelivery, PressGoesToTheDeepestHandlerAndClickNeedsReleaseOverIt) {
  auto* parent = Box("parent", canvas, 540, 960, 600);
  parent->AddComponent<Recorder>();
  // The child covers x from 200 to 400 and the parent from 240 to 840. A press at 300 therefore
  // hits the child and passes up to the parent, while 700 is on the parent alone.
  auto* child = Box("child", parent, 300, 960);  // a plain image without handlers
  (void)child;
  Sample(300, 960, true);
  Sample(300, 965, true);   // a small move, under the drag threshold
  Sample(700, 965, false);  // released elsewhere on the parent: still its click
  EXPECT_THAT(events, ElementsAre("parent:enter", "parent:down", "parent:up", "parent:click",
                                  "parent:exit"));
  // Lifting already sent the exit although the pointer had not left the parent, so the next press
  // starts with a new enter.
  events.clear();
  Sample(300, 960, true);
  Sample(300, 960, false);
  // A press on empty screen must add nothing to the list, not even a late click for the parent.
  Sample(1000, 100, true);  // off every graphic
  Sample(1000, 100, false);
  EXPECT_THAT(events, ElementsAre("parent:enter", "parent:down", "parent:up", "parent:click",
                                  "parent:exit"));
}

TEST_F(EventDelivery, DragPastTheThresholdGoesToTheNearestDragHandlerAndCancelsTheClick) {
  auto* list = Box("list", canvas, 540, 960, 800);
  list->AddComponent<Recorder>();
  // The list covers y from 560 to 1360 and the slot from 1400 to 1600. They do not overlap, so
  // moving to 1500 is a clean exit from one and enter to the other.
  auto* slot = Box("slot", canvas, 540, 1500);
  slot->AddComponent<Recorder>();
  Sample(540, 960, true);
  Sample(545, 960, true);   // 5 px: no drag yet
  Sample(560, 960, true);   // 20 px from the press: drag begins, then its first move
  // The list keeps receiving the drag although the pointer is now over the slot: hover follows the
  // pointer, the drag stays with the object that began it.
  Sample(540, 1500, true);  // over the slot
  // The release sends up to the pressed object, then drop to the object under the pointer, then
  // end to the dragged one. No click follows, since a drag had begun.
  Sample(540, 1500, false);
  EXPECT_THAT(events, ElementsAre("list:enter", "list:down", "list:begin", "list:drag", "list:exit",
                                  "slot:enter", "list:drag", "list:up", "slot:drop", "list:end",
                                  "slot:exit"));
}

TEST_F(EventDelivery, ADragThatComesBackToThePressedObjectEndsWithoutAClick) {
  auto* list = Box("list", canvas, 540, 960, 800);
  list->AddComponent<Recorder>();
  Sample(540, 960, true);
  Sample(600, 960, true);  // a drag begins
  Sample(540, 960, true);  // back to where it was pressed
  Sample(540, 960, false);
  EXPECT_THAT(events, ElementsAre("list:enter", "list:down", "list:begin", "list:drag", "list:drag",
                                  "list:up", "list:drop", "list:end", "list:exit"));
}

TEST_F(EventDelivery, FiltersGroupsFlagsAndInactiveObjectsLetHitsThrough) {
  auto* back = Box("back", canvas, 540, 960, 600);
  back->AddComponent<Recorder>();
  auto* cover = Box("cover", canvas, 540, 960, 400);
  cover->AddComponent<Recorder>();
  auto* coverChild = Box("coverChild", cover, 540, 960);
  coverChild->AddComponent<Recorder>();
  struct Case {
    const char* name;
    std::function<void()> apply, undo;
  };
  engine::Component* filter = nullptr;
  engine::CanvasGroup* group = nullptr;
  std::vector<Case> cases = {
      // A filter on an ancestor holds for the graphics below it.
      {"filter on ancestor", [&] { filter = cover->AddComponent<RejectAll>(); },
       [&] { engine::DestroyImmediate(filter); }},
      {"group not blocking",
       [&] {
         group = cover->AddComponent<engine::CanvasGroup>();
         group->blocksRaycasts = false;
       },
       [&] { engine::DestroyImmediate(group); }},
      {"inactive", [&] { cover->SetActive(false); }, [&] { cover->SetActive(true); }},
      {"no raycast target",
       [&] {
         cover->GetComponent<engine::Image>()->raycastTarget = false;
         coverChild->GetComponent<engine::Image>()->raycastTarget = false;
       },
       [&] {
         cover->GetComponent<engine::Image>()->raycastTarget = true;
         coverChild->GetComponent<engine::Image>()->raycastTarget = true;
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.apply();
    events.clear();
    Tap(540, 960);
    EXPECT_THAT(events,
                ElementsAre("back:enter", "back:down", "back:up", "back:click", "back:exit"));
    c.undo();
  }
  events.clear();
  Tap(540, 960);
  EXPECT_THAT(events,
              ElementsAre("coverChild:enter", "cover:enter", "coverChild:down", "coverChild:up",
                          "coverChild:click", "coverChild:exit", "cover:exit"));
}

TEST_F(EventDelivery, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  auto* box = Box("box", canvas, 540, 960);
  // Added before the Recorder, so the exception comes ahead of the Recorder's own click on the
  // same object.
  box->AddComponent<Thrower>();
  box->AddComponent<Recorder>();
  Tap(540, 960);
  EXPECT_THAT(events, ElementsAre("box:enter", "box:down", "box:up", "box:click", "box:exit"));
  EXPECT_TRUE(log->Contains("OnPointerClick"));
  EXPECT_TRUE(log->Contains("boom"));
}

TEST_F(EventDelivery, DeselectComesBeforeSelect) {
  Box("a", canvas, 300, 960)->AddComponent<Selectable>();
  Box("b", canvas, 800, 960)->AddComponent<Selectable>();
  Tap(300, 960);
  // Box a covers x from 200 to 400 and b from 700 to 900, so this tap moves the selection; the old
  // object must be told before the new one.
  Tap(800, 960);
  Tap(100, 100);  // nothing there: the selection goes
  EXPECT_THAT(events, ElementsAre("a:select", "a:deselect", "b:select", "b:deselect"));
  EXPECT_EQ(system->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventDelivery, ACanvasOverridingTheSortingDrawsAndTakesHitsOnTop) {
  auto* top = engine::SceneObject::Create("Top", true);
  top->GetTransform().SetParent(&canvas->GetTransform(), false);
  auto* topCanvas = top->AddComponent<engine::Canvas>();
  top->AddComponent<engine::GraphicRaycaster>();
  // Top was attached to the canvas before "over" is created, so in plain tree order its contents
  // lie beneath.
  Box("under", top, 540, 960)->AddComponent<Recorder>();
  Box("over", canvas, 540, 960)->AddComponent<Recorder>();  // later in the tree
  Tap(540, 960);
  EXPECT_EQ(events.at(0), "over:enter");
  // With the override on, the order of 5 lifts the nested canvas above the outer one, and the same
  // tap now meets "under" first.
  topCanvas->overrideSorting = true;
  topCanvas->sortingOrder = 5;
  events.clear();
  Tap(540, 960);
  EXPECT_EQ(events.at(0), "under:enter");
}

TEST_F(EventDelivery, OnlyTheFirstEnabledEventSystemDelivers) {
  auto* other = engine::SceneObject::Create("Other");
  // A second system while the first is enabled only produces a warning in the log; Current() stays
  // with the first.
  auto* second = other->AddComponent<engine::EventSystem>();
  other->AddComponent<engine::StandaloneInputModule>();
  EXPECT_TRUE(log->Contains("another event system is current"));
  EXPECT_EQ(engine::EventSystem::Current(), system);
  Box("box", canvas, 540, 960)->AddComponent<Recorder>();
  Tap(540, 960);
  // Two input modules exist at this point; counting one click shows that the tap was not delivered
  // twice.
  EXPECT_EQ(std::count(events.begin(), events.end(), "box:click"), 1);
  // Disabling the current system hands the role to the next enabled one.
  system->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::Current(), second);
}

TEST_F(EventDelivery, NoRaycasterNoHits) {
  Box("box", canvas, 540, 960)->AddComponent<Recorder>();
  // The box and its recorder stay active; only the canvas's raycaster is off, and without it
  // nothing is found under the pointer.
  canvas->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
  Tap(540, 960);
  EXPECT_THAT(events, IsEmpty());
}

}  // namespace
}  // namespace uitest
