#pragma once
// The stand-in's advert card as a player sees it: a full-screen card over the game with the
// advert's kind, the countdown to its end and, once it has ended, a close button. While it
// shows it takes the pointer from the game; a press on the close button closes the advert.
#include "engine/input/input.h"
#include "engine/math/vec.h"
#include "sdk/ads/ad_card.h"

namespace engine {
class Painter;
struct ViewFit;
}  // namespace engine

namespace vuz {

class AdCardView {
 public:
  // `gameWidth` x `gameHeight`: the game's screen in UI units.
  AdCardView(int gameWidth, int gameHeight) : gameWidth_(gameWidth), gameHeight_(gameHeight) {}

  // Draws the card (nothing when none shows) over a frame fitted by `fit`.
  void Draw(engine::Painter& painter, const engine::ViewFit& fit, const AdCard& card) const;

  // The pointer filter of the input phase: true for every sample while the card shows, and
  // until a press that began on it is released. A press on the visible close button closes
  // the advert in this frame's queue work, outside the input phase.
  bool TakePointer(const engine::PointerSample& sample, const AdCard& card);

  // The close button in game units (origin bottom left).
  engine::Rect CloseButton() const;

 private:
  int gameWidth_, gameHeight_;
  bool wasDown_ = false;
  bool holding_ = false;  // a press that began on the card, not yet released
};

}  // namespace vuz
