#pragma once
// Turns the frame's pointer samples into UI events: press to the deepest handler at the
// point, release and click to the pressed object (click only when released over it without
// a drag), drags to the nearest drag handler up the tree once the pointer moved past the
// event system's threshold, drop to the handler under the pointer, enter and exit as the
// object under the pointer changes (a touch leaves everything when it lifts).
#include <map>
#include <vector>

#include "engine/core/component.h"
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
  void Press(EventSystem& system, Pointer& p);
  void Release(Pointer& p, const PointerSample& s);
  void Move(EventSystem& system, Pointer& p);
  void HandleEnterExit(Pointer& p, SceneObject* newEnter);

  std::map<int, Pointer> pointers_;
  std::map<int, std::vector<ObjectId>> hovered_;  // the chain under each pointer
};

}  // namespace engine
