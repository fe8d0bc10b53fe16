/*
 * Reads the ad manager's flag; without a manager nothing is skipped.
 */
#include "ads/ad_pause.h"

#include "ads/rewarded_video_mgr.h"

namespace vuz {

bool AdPause::ShouldSkipStep() {
  RewardedVideoMgr* mgr = RewardedVideoMgr::getInstance();
  return mgr && mgr->isAdPlaying;
}

}  // namespace vuz
