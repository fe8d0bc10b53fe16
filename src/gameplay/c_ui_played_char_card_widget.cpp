/*
 * Binds a content record to a card: the icon gets its sprite and a drag handler that carries the
 * content's scroll view, grid and callbacks. Without a content or an icon nothing is shown or
 * wired.
 */
#include "gameplay/c_ui_played_char_card_widget.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite.h"
#include "gameplay/c_played_card_on_drag.h"
#include "ui/c_fix_grid_rect.h"

namespace vuz {

void CUIPlayedCharCardWidget::InitContent(std::shared_ptr<CUIContent> uiContent) {
  m_uiContent = std::move(uiContent);
  _initContent();
}

void CUIPlayedCharCardWidget::_initContent() {
  engine::Image* icon = RoleIcon.Get();
  if (!m_uiContent || !icon) return;
  icon->SetSprite(engine::Sprite::Load("Texture/" + m_uiContent->RoleIcon));
  auto* drag = icon->GetGameObject().AddComponent<CPlayedCardOnDrag>();
  drag->m_ScrollRect = m_uiContent->ScrollRectObj;
  drag->dragOnSurfaces = true;
  drag->m_FixGridRect = m_uiContent->FixGridRect;
  // Init takes the callbacks by value, so replacing one in the content afterwards does not reach
  // this handler.
  drag->Init(m_uiContent->RoleInfo, m_uiContent->BeginDrag, m_uiContent->EndDrag,
             m_uiContent->BeginScroll, m_uiContent->EndScroll);
}

// Changes the alpha alone. The object stays active, since the drag that hides the card is still
// being handled on its icon.
void CUIPlayedCharCardWidget::SetState(bool state) {
  if (engine::CanvasGroup* g = m_CanvasGroup.Get()) g->alpha = state ? 1.f : 0.f;
}

VUZ_REGISTER_COMPONENT(CUIPlayedCharCardWidget, engine::Component) {
  c.Field("RoleIcon", &CUIPlayedCharCardWidget::RoleIcon)
      .Field("m_CanvasGroup", &CUIPlayedCharCardWidget::m_CanvasGroup);
}

}  // namespace vuz
