#pragma once
// Makes a UI element transparent to pointer hits: the raycast asks it and always hears no,
// so events go to whatever lies behind (for the element and everything below it).
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace vuz {

class DUIRayIgnore : public engine::Component, public engine::IRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vec2, engine::Camera*) override { return false; }
};

// The same filter under the name the card drag adds to its floating card.
class CIgnoreRayCast : public DUIRayIgnore {};

}  // namespace vuz
