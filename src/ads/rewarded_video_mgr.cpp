#include "ads/rewarded_video_mgr.h"

#include "engine/core/component_registry.h"

namespace vuz {

void RewardedVideoMgr::Awake() {
  instance = this;
}

VUZ_REGISTER_COMPONENT(RewardedVideoMgr, engine::Component) {
  c.Field("isAdPlaying", &RewardedVideoMgr::isAdPlaying);
}

}  // namespace vuz
