#pragma once
// The ad manager. This part holds its single-instance accessor and the pause flag that the
// gameplay obeys (see AdPause).
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"

namespace vuz {

class RewardedVideoMgr : public engine::Component {
 public:
  // Set when a manager wakes; weak, so a destroyed manager reads as none.
  static inline engine::WeakRef<RewardedVideoMgr> instance;
  static RewardedVideoMgr* getInstance() { return instance.Get(); }

  void Awake() override;

  bool isAdPlaying = false;
};

}  // namespace vuz
