// Tips: a copy of the tips root's template that opens, rises, fades and goes after 2.2 s.
#include "ui/tips_manager.h"

#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "engine/platform/screen.h"
#include "ui/tips_component.h"
#include "ui_host_fixture.h"

namespace vuz::uitest {
namespace {

using engine::SceneObject;

class TipsTest : public UiHostTest {
 protected:
  TipsTest() { tipsMgr = AppFacade::Instance().AddManager<TipsManager>(ManagerName::Tips); }
  // The template is called "TipItem" and is not counted. A tip already marked for destruction may
  // still be in the child list, so it is left out too.
  int TipCount() {
    int n = 0;
    for (auto& ch : tips->Children()) n += ch->Name() == "tempTip" && !ch->Destroying();
    return n;
  }
  TipsManager* tipsMgr = nullptr;
};

TEST_F(TipsTest, ATipStretchesOverTheScreenAndGoesAfterItsLife) {
  // The screen is narrow only while ShowTips runs. A tip that read the size later would come out
  // 1080 wide instead of 720.
  engine::Screen::SetSize(720, 1280);
  // The root starts inactive, so finding it active below proves that ShowTips switches it on.
  tips->SetActive(false);
  Lua("Harnwick.LuaHelper.GetTipsManager():ShowTips('')");  // an empty text shows too
  engine::Screen::SetSize(1080, 1920);
  EXPECT_TRUE(tips->ActiveSelf());
  ASSERT_EQ(TipCount(), 1);
  SceneObject* tip = tips->FindDirectChild("tempTip");
  EXPECT_TRUE(tip->ActiveSelf());
  EXPECT_FLOAT_EQ(tip->GetUiTransform()->Width(), 720) << "the width at the call";
  // The tip starts flat, with a y scale of 0, and has opened to full height 0.3 s later.
  EXPECT_EQ(tip->GetTransform().LocalScale(), engine::Vec3(1, 0, 1));
  engine.RunSeconds(0.3);
  EXPECT_EQ(tip->GetTransform().LocalScale(), engine::Vec3(1, 1, 1));
  engine.RunSeconds(1.0);
  EXPECT_GT(tip->GetTransform().LocalPosition().y, 300);
  engine.RunSeconds(0.8);  // 2.1 s
  EXPECT_EQ(TipCount(), 1);
  engine.RunSeconds(0.15);  // 2.25 s: a frame or two past its 2.2 s
  EXPECT_EQ(TipCount(), 0);
  EXPECT_TRUE(tips->ActiveSelf());
}

TEST_F(TipsTest, TwoQuickTipsLiveTheirOwnTimes) {
  tipsMgr->ShowTips("one");
  engine.RunSeconds(0.5);
  tipsMgr->ShowTips("two");
  EXPECT_EQ(TipCount(), 2);
  // The second tip is only 1.8 s old here and has 0.4 s left, so it must be the one remaining. The
  // last wait takes it to 2.3 s.
  engine.RunSeconds(1.8);  // 2.3 s after the first
  ASSERT_EQ(TipCount(), 1);
  EXPECT_EQ(tips->FindDirectChild("tempTip")
                ->FindDirectChild("Text")
                ->GetComponent<engine::Text>()
                ->GetText(),
            "two");
  engine.RunSeconds(0.5);
  EXPECT_EQ(TipCount(), 0);
}

TEST_F(TipsTest, ATipDestroyedEarlyRunsNoFurtherSteps) {
  tipsMgr->ShowTips("gone");
  engine.RunSeconds(0.5);
  // At 0.5 s the tip still has 1.7 s to live. The 2.5 s that follow cover the rest, so a step
  // still aimed at the destroyed tip would come due in that time.
  engine::DestroyImmediate(tips->FindDirectChild("tempTip"));
  engine.RunSeconds(2.5);
  EXPECT_FALSE(log->Contains("", engine::LogLevel::Error));
}

TEST_F(TipsTest, MissingScenePiecesAreNamedAndNothingIsShown) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    const char* logged;
  };
  // The breaks add up, as nothing is repaired between turns. "Text" has to go before "TipItem",
  // because it is looked up through that object. Each later break must be named although the
  // earlier pieces are still missing.
  std::vector<Case> cases = {
      {"no Text", [&] { engine::DestroyImmediate(tipItem->FindDirectChild("Text")); }, "\"Text\""},
      {"no TipItem", [&] { engine::DestroyImmediate(tipItem); }, "\"TipItem\""},
      {"no canvas", [&] { engine::DestroyImmediate(tips->GetComponent<engine::Canvas>()); },
       "Canvas"},
      {"no tips root", [&] { dom->TipsRoot = nullptr; }, "no tips root"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt();
    tipsMgr->ShowTips("x");
    EXPECT_TRUE(log->Contains(c.logged, engine::LogLevel::Error));
    // In the last case only the registry has lost the root. The fixture's own pointer still leads
    // to the object, so its children can be counted.
    EXPECT_EQ(TipCount(), 0);
  }
}

TEST_F(TipsTest, TipsComponentStretchesOverTheScreen) {
  // The layer is given no size here, so the full screen size found after one frame comes from the
  // component.
  SceneObject* layer = Child(tips, "Layer");
  layer->AddComponent<TipsComponent>();
  engine.RunFrame();
  EXPECT_FLOAT_EQ(layer->GetUiTransform()->Width(), 1080);
  EXPECT_FLOAT_EQ(layer->GetUiTransform()->Height(), 1920);
}

}  // namespace
}  // namespace vuz::uitest
