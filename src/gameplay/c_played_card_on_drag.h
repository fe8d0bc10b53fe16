#pragma once
// The drag handler of a card's icon. A drag across the list's scroll direction pulls the card
// out as a floating copy that follows the pointer; a drag along it (or diagonal) scrolls the
// list, forwarded to the scroll view and, at its end, to the list's snapping.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/event_handlers.h"
#include "gameplay/c_local_char_info.h"

namespace engine {
class Canvas;
class ScrollRect;
class UiTransform;
}  // namespace engine

namespace vuz {

class CFixGridRect;

class CPlayedCardOnDrag : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
 public:
  using Callback = std::function<void()>;
  // Keeps the four callbacks; the record is not kept.
  void Init(const std::shared_ptr<CLocalCharInfo>& roleInfo, Callback beginCallBack,
            Callback endCallBack, Callback beginScroll, Callback endScroll);

  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

  // The floating card from the built-in template, under the canvas found at the drag's
  // begin; nullptr when the template or its card widget is missing.
  engine::SceneObject* createCard();
  void SetDraggedPosition(const engine::PointerEventData& data);
  // Whether a first movement (dx, dy) pulls a card out of a list scrolling that way.
  static bool PullsOut(engine::Vec2 delta, bool isVertical);

  bool dragOnSurfaces = true;
  engine::WeakRef<engine::ScrollRect> m_ScrollRect;
  engine::WeakRef<CFixGridRect> m_FixGridRect;
  engine::WeakRef<engine::SceneObject> m_DraggingCard;
  engine::WeakRef<engine::UiTransform> m_DraggingPlane;
  bool isVertical = false;
  bool isSelf = false;
  Callback m_OnBeginDragCallBack, m_OnEndDragCallBack, m_OnBeginScroll, m_OnEndScroll;

 private:
  engine::WeakRef<engine::Canvas> canvas_;
};

}  // namespace vuz
