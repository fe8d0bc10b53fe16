// The pointer-event relays driven by scripted input through the event system.
#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic_raycaster.h"
#include "scripting/lua_behaviour.h"
#include "scripting/lua_host_fixture.h"
#include "support/ui_scene.h"
#include "ui/event_util.h"
#include "ui/game_event_handles.h"
#include "ui/lua_ui_event.h"

namespace vuz {
namespace {

using engine::SceneObject;

class PointerRelays : public scripttest::LuaHostTest {
 protected:
  PointerRelays() {
    mgr = StartedManager();
    // The box is 200 wide around x 540, so it covers 440 to 640. The samples in these tests, from
    // 500 to 560, all land on it.
    box = ui.Box("box", nullptr, 540, 960);
    handles = box->AddComponent<GameEventHandles>();
    // note() makes a handle that records its label and the x of the event data, so the list shows
    // both which relay ran and for which position.
    Run(mgr, R"(
      calls = {}
      box = GameObject.Find("box")
      relays = box:GetComponent("GameEventHandles")
      function note(what) return function(d) calls[#calls + 1] = what .. " " .. d.position.x end end
    )");
  }
  // Reading also empties the list, so each expectation sees just the calls made since the one
  // before it.
  std::string Calls() {
    auto r = Run(mgr, "local s = table.concat(calls, ', '); calls = {}; return s");
    return (*r)[0].String();
  }

  testsupport::UiScene ui;
  LuaManager* mgr = nullptr;
  SceneObject* box = nullptr;
  GameEventHandles* handles = nullptr;
};

TEST_F(PointerRelays, OnlyTheHandlesSetAreCalledWithTheirEventData) {
  // The release also raises up and click events on the box, but no handle is set for those, so the
  // list holds the press alone.
  Run(mgr, "relays:AddPointerDown(note('down'))");
  ui.Sample(500, 960, true);
  ui.Sample(500, 960, false);
  EXPECT_EQ(Calls(), "down 500");
  // The press handle stays set beside the new one, which is why the second gesture starts with
  // "down 500" again.
  Run(mgr, "relays:AddDrag(note('drag'))");
  ui.Sample(500, 960, true);
  for (float x : {505.f, 520.f, 540.f, 560.f}) ui.Sample(x, 960, true);
  ui.Sample(560, 960, false);
  // 5 px stays under the threshold; the drag begins at 520 and every later move is one call.
  EXPECT_EQ(Calls(), "down 500, drag 520, drag 540, drag 560");
}

TEST_F(PointerRelays, EventDataIsASnapshotPerEvent) {
  Run(mgr, "relays:AddPointerDown(function(d) kept = d end)");
  ui.Sample(500, 960, true);
  ui.Sample(560, 960, true);
  ui.Sample(560, 960, false);
  // Read after the release, which clears the live data's press objects and click flag.
  auto r = Run(mgr,
               "return kept.position.x, kept.pressPosition.x, kept.rawPointerPress == box, "
               "kept.eligibleForClick, kept.pointerPress == nil");
  EXPECT_EQ((*r)[0].Number(), 500);
  EXPECT_EQ((*r)[1].Number(), 500);
  EXPECT_TRUE((*r)[2].Bool());
  EXPECT_TRUE((*r)[3].Bool());
  EXPECT_TRUE((*r)[4].Bool()) << "the pressed object is known only once the down handlers ran";
}

TEST_F(PointerRelays, AFailingRelayIsLoggedAndTheEventGoesOn) {
  Run(mgr, R"(
    relays:AddPointerDown(function() error("down broke") end)
    relays:AddPointerUp(note('up'))
    relays:AddPointerClick(note('click'))
  )");
  // The press handle fails first. The release and the click belong to the same tap and must still
  // reach their handles.
  ui.Tap(540, 960);
  EXPECT_EQ(Calls(), "up 540, click 540");
  EXPECT_TRUE(log->Contains("down broke"));
}

TEST_F(PointerRelays, RemoveEventAndDestroyDropTheHandlesWithoutDisposingThem) {
  Run(mgr, "fn = note('click'); relays:AddPointerClick(fn)");
  // Disposing a function shows in its copies, as the RemoveClick test further down relies on, so
  // this copy reveals whether the relay disposed of what it dropped.
  lua::LuaFunction held = handles->onPointerClick;
  handles->RemoveEvent();
  ui.Tap(540, 960);
  EXPECT_EQ(Calls(), "");
  EXPECT_TRUE(held);
  handles->AddPointerClick(held);
  // Only the component goes. The box and its image stay, so the next tap still hits something and
  // the empty list means that the relay is silent.
  engine::DestroyImmediate(handles);
  EXPECT_TRUE(held) << "the scripts still own it";
  ui.Tap(540, 960);
  EXPECT_EQ(Calls(), "");
}

TEST_F(PointerRelays, ScriptsMayCallTheRelaysThemselves) {
  // note() indexes d.position.x and would raise an error on nil. The recorded 0 shows that the
  // handle is given event data even when the script passes none.
  Run(mgr, "relays:AddPointerEnter(note('enter')); relays:OnPointerEnter(nil)");
  EXPECT_EQ(Calls(), "enter 0");
}

// Puts a button and the click relay on the box of the base fixture. The GameEventHandles there
// gets no handles in these tests, so what is recorded comes from clicks on the button.
class LuaUIEventTest : public PointerRelays {
 protected:
  LuaUIEventTest() {
    box->AddComponent<engine::Button>();
    relay = box->AddComponent<LuaUIEvent>();
    Run(mgr, "click = box:GetComponent('LuaUIEvent')");
  }
  LuaUIEvent* relay = nullptr;
};

TEST_F(LuaUIEventTest, TheFirstHandleStaysUntilRemoveClick) {
  Run(mgr, "click:AddClick(function(go) calls[#calls+1] = 'first ' .. go.name end)");
  // Ignored while a handle is set: it neither replaces the first nor waits behind it. RemoveClick
  // frees the place, and the third AddClick below takes effect.
  Run(mgr, "click:AddClick(function(go) calls[#calls+1] = 'second' end)");
  ui.Tap(540, 960);
  EXPECT_EQ(Calls(), "first box");
  // Copied before RemoveClick so that the disposal can be seen from outside. GameEventHandles, by
  // contrast, only lets go of its handles.
  lua::LuaFunction first = relay->onClickFuc;
  relay->RemoveClick();
  EXPECT_FALSE(first) << "owned, so disposed";
  Run(mgr, "click:AddClick(function(go) calls[#calls+1] = 'new' end)");
  ui.Tap(540, 960);
  EXPECT_EQ(Calls(), "new");
}

TEST_F(LuaUIEventTest, RemoveClickAlsoSilencesOtherRunTimeListenersButNotSceneWiredOnes) {
  auto* panel = SceneObject::Create("ShopPanel");
  auto* behaviour = panel->AddComponent<LuaBehaviour>();
  Run(mgr, "function OnBuy() calls[#calls+1] = 'behaviour' end");
  behaviour->AddClick(box, mgr->State()->GetFunction("OnBuy"));
  auto* target = SceneObject::Create("target");
  // A call stored on the button itself, as a scene would carry it. The target starts active, so
  // finding it inactive after the tap proves that this call ran.
  box->GetComponent<engine::Button>()->persistentCalls.push_back({target, "SetActive", false});
  // This relay was never given a click of its own, yet the call clears the button's run-time
  // listeners, including the one LuaBehaviour added.
  relay->RemoveClick();
  ui.Tap(540, 960);
  EXPECT_EQ(Calls(), "");
  EXPECT_FALSE(target->ActiveSelf());
  EXPECT_TRUE(behaviour->HasClick("box")) << "still recorded, though silent";
}

TEST(EventUtilSetUp, AddsOnlyWhatIsMissing) {
  struct Case {
    const char* name;
    bool hasSystem, hasModule;
  };
  for (const Case& c : {Case{"bare", false, false}, Case{"with system", true, false},
                        Case{"with both", true, true}}) {
    SCOPED_TRACE(c.name);
    // Each case gets an engine of its own, so components and objects from the turn before cannot
    // affect the counts.
    engine::Engine e;
    auto* go = SceneObject::Create("EventSystem");
    if (c.hasSystem) go->AddComponent<engine::EventSystem>();
    if (c.hasModule) go->AddComponent<engine::StandaloneInputModule>();
    go->AddComponent<EventUtil>();
    e.RunFrame();
    // Counting the components, rather than looking for one, also catches a second copy added
    // beside an existing one.
    EXPECT_EQ(go->GetComponents<engine::EventSystem>().size(), 1u);
    EXPECT_EQ(go->GetComponents<engine::StandaloneInputModule>().size(), 1u);
    EXPECT_EQ(go->GetComponents<engine::PhysicsRaycaster>().size(), 1u);
    EXPECT_EQ(go->Components().size(), 5u) << "transform, the three, EventUtil: nothing else";
  }
}

}  // namespace
}  // namespace vuz
