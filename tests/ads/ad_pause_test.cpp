// The ad manager's instance and the pause rule every step reader applies.
#include <gtest/gtest.h>

#include "ads/ad_pause.h"
#include "ads/rewarded_video_mgr.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

class AdPauseTest : public testsupport::EngineTest {};

TEST_F(AdPauseTest, StepsRunWithoutALiveManagerAndStopWhileTheFlagIsSet) {
  EXPECT_EQ(RewardedVideoMgr::getInstance(), nullptr);
  EXPECT_FALSE(AdPause::ShouldSkipStep());

  engine::SceneObject* go = engine::SceneObject::Create("Ads");
  auto* mgr = go->AddComponent<RewardedVideoMgr>();
  EXPECT_EQ(RewardedVideoMgr::getInstance(), mgr);
  EXPECT_FALSE(AdPause::ShouldSkipStep());
  mgr->isAdPlaying = true;
  EXPECT_TRUE(AdPause::ShouldSkipStep());

  // A second manager replaces the first.
  auto* second = engine::SceneObject::Create("Ads2")->AddComponent<RewardedVideoMgr>();
  EXPECT_EQ(RewardedVideoMgr::getInstance(), second);
  EXPECT_FALSE(AdPause::ShouldSkipStep());
  second->isAdPlaying = true;

  engine::Destroy(second);
  EXPECT_TRUE(AdPause::ShouldSkipStep());  // still there until the frame ends
  engine.RunFrame();
  EXPECT_EQ(RewardedVideoMgr::getInstance(), nullptr);
  EXPECT_FALSE(AdPause::ShouldSkipStep());
}

}  // namespace
}  // namespace vuz
