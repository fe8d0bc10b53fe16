#pragma once
// Turns the frame's pointer samples into UI events: press to the deepest handler at the
// point, release and click to the pressed object (click only when released over it without
// a drag), drags to the nearest drag handler up the tree once the pointer moved past the
// event system's threshold, drop to the handler under the pointer, enter and exit as the
// object under the pointer changes (a touch leaves everything when it lifts).
//
// Any handler may destroy any object, this module and its event system included: every step
// of a sequence reads its objects through weak references again, and the pointer's data is
// shared so that it outlives the module for the handlers still being called.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/input/input.h"
#include "engine/ui/event_data.h"

namespace engine {

class EventSystem;

class StandaloneInputModule : public Component {
 public:
  void Process(EventSystem& system);

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
  };
  using Self = WeakRef<StandaloneInputModule>;
  using System = WeakRef<EventSystem>;
  // Each returns false when the module is gone; the caller then touches nothing of it.
  bool Press(const Self& self, const System& sys, Pointer& p);
  bool Release(const Self& self, Pointer& p, bool isTouch);
  bool Move(const Self& self, const System& sys, Pointer& p);
  bool HandleEnterExit(const Self& self, Pointer& p, SceneObject* newEnter);

  std::map<int, std::shared_ptr<Pointer>> pointers_;
  std::map<int, std::vector<ObjectId>> hovered_;  // the chain under each pointer
};

}  // namespace engine
