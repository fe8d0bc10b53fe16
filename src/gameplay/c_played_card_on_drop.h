#pragma once
// A drop slot for cards: tinted while a dragged card hovers over it, and showing the dropped
// card's icon.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace vuz {

class CPlayedCardOnDrop : public engine::Component,
                          public engine::IDropHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
 public:
  void OnEnable() override;
  void OnDrop(const engine::PointerEventData& data) override;
  void OnPointerEnter(const engine::PointerEventData& data) override;
  void OnPointerExit(const engine::PointerEventData& data) override;
  // The sprite of the dragged element's image, or nullptr.
  engine::Sprite* GetDropSprite(const engine::PointerEventData& data) const;

  engine::WeakRef<engine::Image> containerImage;
  engine::WeakRef<engine::Image> receivingImage;
  engine::Color normalColor;
  engine::Color highlightColor{1, 0.92156863f, 0.015686275f, 1};
};

}  // namespace vuz
