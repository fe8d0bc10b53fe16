/*
 * Tints a slot while something with a sprite is dragged over it, and shows that sprite on the
 * receiving image after a drop. GetDropSprite decides for both, so a dragged object without an
 * image neither tints nor changes the slot.
 */
#include "gameplay/c_played_card_on_drop.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace vuz {

// Has to run while the slot is untinted, because exit and drop restore the colour read here.
void CPlayedCardOnDrop::OnEnable() {
  if (engine::Image* c = containerImage.Get()) normalColor = c->color;
}

engine::Sprite* CPlayedCardOnDrop::GetDropSprite(const engine::PointerEventData& data) const {
  engine::SceneObject* dragged = data.pointerDrag.Get();
  if (!dragged) return nullptr;
  // A card's drag handler sits on the icon's own object, so the image is looked up there.
  auto* image = dragged->GetComponent<engine::Image>();
  return image ? image->GetSprite() : nullptr;
}

void CPlayedCardOnDrop::OnPointerEnter(const engine::PointerEventData& data) {
  engine::Image* c = containerImage.Get();
  if (c && GetDropSprite(data)) c->color = highlightColor;
}

void CPlayedCardOnDrop::OnPointerExit(const engine::PointerEventData&) {
  if (engine::Image* c = containerImage.Get()) c->color = normalColor;
}

void CPlayedCardOnDrop::OnDrop(const engine::PointerEventData& data) {
  // Restored before any check, so a drop that brings no sprite still clears the tint.
  if (engine::Image* c = containerImage.Get()) c->color = normalColor;
  engine::Image* receiving = receivingImage.Get();
  if (!receiving) return;
  if (engine::Sprite* s = GetDropSprite(data)) receiving->SetOverrideSprite(s);
}

VUZ_REGISTER_COMPONENT(CPlayedCardOnDrop, engine::Component) {
  c.Field("containerImage", &CPlayedCardOnDrop::containerImage)
      .Field("receivingImage", &CPlayedCardOnDrop::receivingImage)
      .Field("highlightColor", &CPlayedCardOnDrop::highlightColor);
}

}  // namespace vuz
