// The loading screen: progress text and bar, and the three-frame animation.
#include <gtest/gtest.h>

#include "app/app_scene.h"
#include "app/defult_object_manager.h"
#include "app/loading_component.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/loop/time.h"
#include "engine/ui/text.h"
#include "lua/lua_error.h"
#include "lua/lua_state.h"
#include "lua/object_box.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

// Loads the test scene, takes the loading root from the scene registry and drives its loading
// component. The animation tests advance engine time and read which of the three frame objects are
// active. The others check the progress text and bar, hiding and showing, and what happens when
// parts of the screen are gone.
class LoadingComponentTest : public testsupport::EngineTest {
 protected:
  LoadingComponentTest() {
    testscene::Load();
    root = DefultObjectManager::getInstance()->LoadingRoot.Get();
    loading = root->GetComponent<LoadingComponent>();
  }
  // Which frames are active, as "1", "12", "" ...
  std::string Frames() {
    std::string on;
    for (const char* f : {"1", "2", "3"})
      if (root->FindChild(std::string("LoadAnimation/") + f)->ActiveSelf()) on += f;
    return on;
  }
  float BarWidth() { return root->FindChild("ImgProgress")->GetUiTransform()->Width(); }

  engine::SceneObject* root = nullptr;
  LoadingComponent* loading = nullptr;
};

TEST_F(LoadingComponentTest, AnimationStepsEveryThreeTenthsWithOneFrameShown) {
  loading->PlayAnimation();
  // Sampled a frame before and a frame after each change.
  struct Step {
    // Seconds since PlayAnimation. Changes fall at 0.3, 0.6, 0.9 and 1.2, and the sequence wraps
    // from frame 3 to frame 1.
    double until;
    const char* frames;
  } steps[] = {{0.28, "1"}, {0.32, "2"}, {0.58, "2"}, {0.62, "3"},
               {0.88, "3"}, {0.92, "1"}, {1.18, "1"}, {1.22, "2"}};
  double start = engine::Time::GameTime();
  for (const Step& s : steps) {
    // Runs only what is left up to the step's own time. Adding fixed intervals would let the
    // rounding to whole frames build up until a sample fell on the wrong side of a change.
    engine.RunSeconds(start + s.until - engine::Time::GameTime());
    EXPECT_EQ(Frames(), s.frames) << "at " << s.until;
  }
}

// From a script the routine used to start on the call, a second chain beside the running one.
TEST_F(LoadingComponentTest, ScriptsGetTheAnimationRoutineUnstartedAndStartItOnce) {
  lua::LuaState state;
  state.BindClasses();
  state.Start();
  lua::Push(state.L(), loading);
  lua_setglobal(state.L(), "loading");
  const std::string before = Frames();
  state.DoString("r = loading:ExcPlayAnimation(3); assert(not r.started)", "test");
  engine.RunSeconds(0.5);
  EXPECT_EQ(Frames(), before);  // nothing ran

  state.DoString("loading:StartRoutine(r); assert(r.started)", "test");
  // Just past one interval of 0.3 seconds.
  engine.RunSeconds(0.32);
  EXPECT_EQ(Frames(), "3");
  // A routine can be started once; the second try reaches the script as an error.
  EXPECT_THROW(state.DoString("loading:StartRoutine(r)", "test"), lua::LuaError);
}

TEST_F(LoadingComponentTest, StopAnimationFreezesTheCurrentFrame) {
  loading->PlayAnimation();
  // The middle of the second frame, which shows from 0.3 to 0.6 seconds.
  engine.RunSeconds(0.45);
  loading->StopAnimation();
  engine.RunSeconds(1.0);
  EXPECT_EQ(Frames(), "2");
  // No routine is left waiting, so nothing can change the frame later.
  EXPECT_EQ(engine.Routines().CountOwnedBy(loading->Id()), 0u);
}

TEST_F(LoadingComponentTest, CloseHidesAndStopsShowBringsBack) {
  loading->PlayAnimation();
  loading->CloseLoading();
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(engine.Routines().CountOwnedBy(loading->Id()), 0u);
  loading->ShowLoading();
  EXPECT_TRUE(root->ActiveSelf());
}

TEST_F(LoadingComponentTest, ProgressTextAndBar) {
  loading->SetProgress("解包完成!!!");
  EXPECT_EQ(root->FindChild("TextProgress")->GetComponent<engine::Text>()->GetText(),
            "解包完成!!!");
  struct Case {
    // The width is 411 * now / tot, so 1 of 2 gives 205.5. A total of zero gives an empty bar,
    // even for 3 of 0.
    float now, tot, width;
  } cases[] = {{0, 7, 0}, {7, 7, 411}, {1, 2, 205.5f}, {3, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    loading->SetProgressImg(c.now, c.tot);
    EXPECT_FLOAT_EQ(BarWidth(), c.width) << c.now << "/" << c.tot;
  }
  // Only the width follows the progress.
  EXPECT_FLOAT_EQ(root->FindChild("ImgProgress")->GetUiTransform()->Height(), 20);
}

TEST_F(LoadingComponentTest, MissingPartsAreLoggedNotFatal) {
  engine::DestroyImmediate(root->FindChild("TextProgress"));
  engine::DestroyImmediate(root->FindChild("LoadAnimation"));
  loading->SetProgress("x");
  loading->PlayAnimation();
  // Long enough to pass the first change at 0.3 seconds, so the running routine meets the missing
  // frames too.
  engine.RunSeconds(0.4);
  EXPECT_TRUE(log->Contains("TextProgress", engine::LogLevel::Warning));
  EXPECT_TRUE(log->Contains("LoadAnimation/1", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace vuz
