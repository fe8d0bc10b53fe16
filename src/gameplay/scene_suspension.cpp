/*
 * Both answers are worked out afresh on each call, so a new controller or a changed flag counts at
 * once.
 */
#include "gameplay/scene_suspension.h"

#include "ads/ad_pause.h"
#include "gameplay/main_control.h"

namespace vuz {

bool SceneSuspension::IsSuspended() {
  MainControl* mc = MainControl::Instance();
  return mc && mc->IsSuspendGame;
}

bool SceneSuspension::ShouldSkipStep() {
  return AdPause::ShouldSkipStep() || IsSuspended();
}

}  // namespace vuz
