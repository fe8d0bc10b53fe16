// The panel manager: panels from bundle templates under the GUI camera object, the main
// panel question, the open effect, the weighted draws and delayed calls.
#include "ui/panel_manager.h"

#include <algorithm>
#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "ui_host_fixture.h"

namespace vuz::uitest {
namespace {

using engine::SceneObject;

// Both bundles hold a template named ShopPanel and differ in its tag, so the tag of a finished
// panel tells which bundle it came from. OnOpen collects the panels it is given, which makes the
// length of `opened` the number of calls.
class PanelManagerTest : public UiHostTest {
 protected:
  PanelManagerTest() {
    WriteBundles({{"shop.zbund", {{"ShopPanel", Template("shop")}}},
                  {"common.zbund", {{"ShopPanel", Template("common")}}}});
    // The manager has to be added before the script below asks for it.
    panels = AppFacade::Instance().AddManager<PanelManager>(ManagerName::Panel);
    Lua(R"(
      opened = {}
      function OnOpen(go) opened[#opened + 1] = go end
      pm = Harnwick.LuaHelper.GetPanelManager()
    )");
  }
  static std::string Template(const std::string& tag) {
    return R"({"name": "Template", "tag": ")" + tag + R"(", "rect": {"size": [300, 200]}})";
  }
  lua::LuaFunction Fn(const char* name) { return mgr->State()->GetFunction(name); }
  int Opened() { return int((*Lua("return #opened"))[0].Number()); }
  // Loading takes effect over later frames, so tests run a batch of them before looking for a
  // panel.
  void Frames(int n = 30) { engine.RunFrames(n); }

  PanelManager* panels = nullptr;
};

// The request "Shop" yields a child called "ShopPanel". The pending flag is up as soon as
// CreatePanel returns and down again once the panel is there.
TEST_F(PanelManagerTest, CreatePanelMakesTheNamedCopyUnderTheRootAndCallsTheHandleOnce) {
  lua::LuaFunction f = Fn("OnOpen");
  panels->CreatePanel("Shop", f, std::nullopt);
  EXPECT_TRUE(panels->IsLoadPaneling);
  Frames();
  ASSERT_EQ(Opened(), 1);
  SceneObject* p = gui->FindDirectChild("ShopPanel");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Tag(), "shop");
  EXPECT_EQ(p->Layer(), 0);
  EXPECT_EQ(p->GetTransform().LocalPosition(), engine::Vec3(0, 0, 100));
  EXPECT_EQ(p->GetTransform().LocalScale(), engine::Vec3(1, 1, 1));
  EXPECT_FALSE(panels->IsLoadPaneling);
  EXPECT_TRUE(f) << "the handle is not disposed";
  EXPECT_TRUE((*Lua("return opened[1] == GameObject.Find('ShopPanel')"))[0].Bool());
}

// Without a bundle name the panel's own name picks the file, so "Shop" reads shop.zbund; a given
// "Common" reads common.zbund, in lower case. The empty name comes last because its request stays
// pending.
TEST_F(PanelManagerTest, TheBundleComesFromTheNameOrTheGivenBundleName) {
  struct Case {
    std::optional<std::string> bundle;
    const char* tag;  // of the panel made, or nullptr for none
  };
  for (const Case& c : {Case{std::nullopt, "shop"}, Case{"Common", "common"}, Case{"", nullptr}}) {
    SCOPED_TRACE(c.bundle.value_or("(none)"));
    panels->CreatePanel("Shop", Fn("OnOpen"), c.bundle);
    Frames();
    SceneObject* p = gui->FindDirectChild("ShopPanel");
    if (c.tag) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Tag(), c.tag);
      // Removed at once, or the next case would find this panel instead of its own.
      engine::DestroyImmediate(p);
    } else {
      EXPECT_EQ(p, nullptr);
      EXPECT_TRUE(panels->IsLoadPaneling) << "\".zbund\" never answers";
    }
  }
}

TEST_F(PanelManagerTest, TwoRequestsMakeTwoPanelsAndCloseDestroysTheFirst) {
  // Both requests are made before either panel exists, so neither stops the other.
  Lua("pm:CreatePanel('Shop', OnOpen); pm:CreatePanel('Shop', OnOpen)");
  Frames();
  ASSERT_EQ(Opened(), 2);
  SceneObject* first = gui->FindDirectChild("ShopPanel");
  // Weak references turn false when their object is destroyed, which shows which of two panels
  // with the same name was closed.
  engine::WeakRef<SceneObject> firstRef = first, second = gui->Children().back().get();
  Lua("pm:ClosePanel('Shop')");
  // The frame lets the destruction take effect before the references are read.
  engine.RunFrame();
  EXPECT_FALSE(firstRef);
  EXPECT_TRUE(second);
  // A child named like the bare request stops it before anything loads.
  Child(gui, "Shop");
  Lua("pm:CreatePanel('Shop', OnOpen)");
  Frames();
  // The count stays at 2, so the third request never reached OnOpen.
  EXPECT_EQ(Opened(), 2);
}

TEST_F(PanelManagerTest, IsBeMainPanelCases) {
  SceneObject* main = Child(gui, "MainPanel");
  EXPECT_TRUE(panels->IsBeMainPanel()) << "three children, MainPanel the third and active";
  main->SetActive(false);
  EXPECT_FALSE(panels->IsBeMainPanel()) << "MainPanel inactive";
  main->SetActive(true);
  Child(gui, "ShopPanel");
  EXPECT_FALSE(panels->IsBeMainPanel()) << "a panel from the fifth child on is active";
  gui->Children().back()->SetActive(false);
  EXPECT_TRUE(panels->IsBeMainPanel());
  gui->Children()[0]->SetActive(false);  // the first three are never looked at
  EXPECT_TRUE(panels->IsBeMainPanel());
  // The children are as they were for the yes just above, so the flag alone changes the answer.
  panels->IsLoadPaneling = true;
  EXPECT_FALSE(panels->IsBeMainPanel()) << "a request pending";
}

TEST_F(PanelManagerTest, WithoutAGuiCameraNoPanelIsMadeAndTheMainPanelQuestionIsNo) {
  dom->GuiCameraObject = nullptr;
  engine::DestroyImmediate(gui);
  panels->CreatePanel("Shop", Fn("OnOpen"), std::nullopt);
  Frames();
  EXPECT_EQ(Opened(), 0);
  EXPECT_TRUE(log->Contains("no panel root"));
  EXPECT_EQ(SceneObject::Find("ShopPanel"), nullptr);
  // Cleared by hand so that the no below comes from the missing camera object and not from a
  // pending request.
  panels->IsLoadPaneling = false;
  EXPECT_FALSE(panels->IsBeMainPanel());
  EXPECT_TRUE(log->Contains("no GUI camera object", engine::LogLevel::Warning));
}

// In these cases -2 ends at full size, while 0 and 1.5 are used as the final x and y scale; z ends
// at 1 each time.
TEST_F(PanelManagerTest, ShowOpenEffectScalesUpFromAlmostNothing) {
  SceneObject* p = Child(gui, "P");
  for (auto [n, end] :
       {std::pair{-2.f, engine::Vec3(1, 1, 1)}, std::pair{0.f, engine::Vec3(0, 0, 1)},
        std::pair{1.5f, engine::Vec3(1.5f, 1.5f, 1)}}) {
    // Hidden first, so the check after the call proves that the effect also activates the object.
    p->SetActive(false);
    panels->ShowOpenEffect(p, n);
    EXPECT_TRUE(p->ActiveSelf());
    EXPECT_EQ(p->GetTransform().LocalScale(), engine::Vec3(0.01f, 0.01f, 0.01f));
    engine.RunSeconds(0.25);
    EXPECT_TRUE(engine::Near(p->GetTransform().LocalScale(), end)) << n;
  }
}

TEST_F(PanelManagerTest, ResizeImageKeepsAnAxisGivenAsMinusOne) {
  SceneObject* w = Child(gui, "W");
  struct Case {
    float width, height, wantWidth, wantHeight;
  };
  // Just -1 keeps an axis: from 400 x 100, (-1, 300) gives 400 x 300, while -2 is taken as a width
  // like any other number.
  for (const Case& c : {Case{-1, 300, 400, 300}, Case{250, -1, 250, 100}, Case{-1, -1, 400, 100},
                        Case{-2, 0, -2, 0}}) {
    // Each case starts from the same size, since a kept axis would otherwise carry over the
    // previous result.
    w->GetUiTransform()->SetSizeDelta({400, 100});
    panels->ResizeImage(w, c.width, c.height);
    EXPECT_FLOAT_EQ(w->GetUiTransform()->Width(), c.wantWidth) << c.width;
    EXPECT_FLOAT_EQ(w->GetUiTransform()->Height(), c.wantHeight) << c.height;
  }
  // No object, or one without a rectangle: nothing happens, and no script error either.
  SceneObject* plain = SceneObject::Create("Plain");
  ASSERT_EQ(plain->GetUiTransform(), nullptr);
  Lua("pm:ResizeImage(nil, 1, 1); pm:ResizeImage(GameObject.Find('Plain'), 1, 1)");
  EXPECT_EQ(plain->GetUiTransform(), nullptr);
}

TEST_F(PanelManagerTest, WeightedDrawsAndTheirBounds) {
  for (int i = 0; i < 20; ++i) {
    // The fourth weight is the only one above zero, so each draw must give 4, a position counted
    // from one. The draws are random, hence the repeats.
    EXPECT_EQ(panels->GetRandomByWidgets(0, 0, 0, 5), 4);
    EXPECT_EQ(panels->GetRandomByNum(1), 1);
  }
  // Asking for more keys than there are throws, and so do key and weight lists of different
  // lengths.
  EXPECT_THROW(PanelManager::GetDatas({1, 2}, {1, 2}, 3), std::out_of_range);
  EXPECT_THROW(PanelManager::GetDatas({1, 2, 3}, {1, 2}, 1), std::out_of_range);
  // Every key once, best first.
  auto keys = PanelManager::GetDatas({7, 8, 9}, {1, 0, 1}, 3);
  // Keys 7 and 9 have equal weights and may come in either order, so those two are sorted; 8 has
  // weight 0 and must already be last.
  std::sort(keys.begin(), keys.end() - 1);
  EXPECT_EQ(keys, (std::vector<int>{7, 9, 8}));
  // A product that leaves 32 bits wraps: INT_MAX times an even draw is negative and loses
  // to a weight of 1 about half the time; unwrapped it would always win.
  std::set<int> firsts;
  // INT_MAX times 2 wraps to -2 and loses to the weight of 1. With 64 draws, seeing just one of
  // the two keys is next to impossible.
  for (int i = 0; i < 64; ++i) firsts.insert(PanelManager::GetDatas({1, 2}, {INT_MAX, 1}, 1)[0]);
  EXPECT_EQ(firsts, (std::set<int>{1, 2}));
  // pcall turns the error into a false result and a message, which must name the method that was
  // called.
  auto r = mgr->State()->DoString("return pcall(function() return pm:GetRandomByNum(0) end)", "t");
  EXPECT_FALSE((*r)[0].Bool());
  EXPECT_NE((*r)[1].String().find("GetRandomByNum"), std::string::npos) << (*r)[1].String();
}

TEST_F(PanelManagerTest, DelayedCallsFireOnceAndCancelStopsThem) {
  Lua(R"(
    fired = {}
    local function mark(n) return function() fired[#fired + 1] = n end end
    a = pm:DelayCall(0.1, mark("a"))
    b = pm:DelayCall(0.1, mark("b"))
    z = pm:DelayCall(0, mark("zero"))
    pm:CancelDelayedCall(b)
    bad = pm:DelayCall(0.05, function() error("late failure") end)
  )");
  // Longer than the longest delay, so a call missing from the list was stopped and not merely
  // late. The failing call is due at 0.05, before "a" at 0.1, so "a" also shows that an error
  // doesn't hold up later calls.
  engine.RunSeconds(0.3);
  EXPECT_EQ((*Lua("return table.concat(fired, ',')"))[0].String(), "zero,a");
  EXPECT_TRUE(log->Contains("late failure"));
  Lua("pm:CancelDelayedCall(a); pm:CancelDelayedCall(nil)");  // finished or none: nothing
  Lua(R"(
    fired = {}
    pm:DelayCall(0.1, function() fired[#fired + 1] = 1 end)
    pm:DelayCall(0.2, function() fired[#fired + 1] = 2 end)
    pm:CancelAllDelayedCalls(nil)
  )");
  // Both delays, 0.1 and 0.2, would have passed by now; an empty list means that both calls were
  // cancelled.
  engine.RunSeconds(0.3);
  EXPECT_EQ((*Lua("return #fired"))[0].Number(), 0);
}

}  // namespace
}  // namespace vuz::uitest
