// Script face of the ad manager: its single instance and the pause flag.
#include "ads/rewarded_video_mgr.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(RewardedVideoMgr) {
  using vuz::RewardedVideoMgr;
  lua::Class<RewardedVideoMgr>("RewardedVideoMgr")
      .Base<engine::Component>()
      .Static("getInstance", &RewardedVideoMgr::getInstance)
      .StaticProperty(
          "instance", [] { return RewardedVideoMgr::instance.Get(); },
          [](RewardedVideoMgr* m) { RewardedVideoMgr::instance = m; })
      .Field("isAdPlaying", &RewardedVideoMgr::isAdPlaying);
}
