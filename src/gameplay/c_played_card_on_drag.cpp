/*
 * Turns a drag on a card's icon into one of two gestures, chosen from the first movement and held
 * in isSelf for the rest of the drag. For a pull-out, OnBeginDrag creates and places a floating
 * card, OnDrag moves it and OnEndDrag destroys it. Otherwise the same three events go on to the
 * scroll view, the last one also to the grid. The canvas must be stored before createCard runs,
 * and the card and its plane before SetDraggedPosition, because each reads them from the members.
 */
#include "gameplay/c_played_card_on_drag.h"

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/template_asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_transform_utility.h"
#include "gameplay/c_ui_played_char_card_widget.h"
#include "ui/c_fix_grid_rect.h"
#include "ui/dui_ray_ignore.h"

namespace vuz {
namespace {
constexpr const char* kRoleCard = "Cards/RoleCard";

// An unset callback is skipped, since calling an empty std::function would throw
// std::bad_function_call.
void Call(const CPlayedCardOnDrag::Callback& f) {
  if (f) f();
}
}  // namespace

void CPlayedCardOnDrag::Init(const std::shared_ptr<CLocalCharInfo>&, Callback beginCallBack,
                             Callback endCallBack, Callback beginScroll, Callback endScroll) {
  m_OnBeginDragCallBack = std::move(beginCallBack);
  m_OnEndDragCallBack = std::move(endCallBack);
  m_OnBeginScroll = std::move(beginScroll);
  m_OnEndScroll = std::move(endScroll);
}

bool CPlayedCardOnDrag::PullsOut(engine::Vec2 d, bool vertical) {
  float ax = std::fabs(d.x), ay = std::fabs(d.y);
  // In a vertical list (8, 3) pulls the card out because 8 > 3, while (3, 8) scrolls. Both
  // comparisons are strict, so (5, 5) scrolls in either kind of list.
  return vertical ? ax > ay : ax < ay;
}

void CPlayedCardOnDrag::OnBeginDrag(const engine::PointerEventData& data) {
  // The first touch's movement this frame; a pointer that is no touch gives the event's own.
  engine::Vec2 delta =
      engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).deltaPosition : data.delta;
  if (PullsOut(delta, isVertical)) {
    isSelf = true;
    engine::Canvas* canvas = engine::Canvas::FindInParents(GetGameObject());
    if (!canvas) return;
    canvas_ = canvas;
    engine::SceneObject* card = createCard();
    if (!card) {
      // Without a floating card nothing would ever show the card again: give up the pull-out.
      engine::Log::Error("CPlayedCardOnDrag: no floating card from \"" + std::string(kRoleCard) +
                         "\"; the card stays in the list");
      isSelf = false;
      return;
    }
    card->GetTransform().SetAsLastSibling();
    card->AddComponent<CIgnoreRayCast>();
    m_DraggingPlane = dragOnSurfaces ? GetGameObject().GetUiTransform()
                                     : canvas->GetGameObject().GetUiTransform();
    // The first placing comes before the callback, so the owner reacts when the floating card is
    // already set up.
    SetDraggedPosition(data);
    Call(m_OnBeginDragCallBack);
  } else {
    isSelf = false;
    if (engine::ScrollRect* s = m_ScrollRect.Get()) s->OnBeginDrag(data);
  }
  Call(m_OnBeginScroll);
}

void CPlayedCardOnDrag::OnDrag(const engine::PointerEventData& data) {
  if (isSelf) {
    if (m_DraggingCard) SetDraggedPosition(data);
  } else if (engine::ScrollRect* s = m_ScrollRect.Get()) {
    s->OnDrag(data);
  }
}

void CPlayedCardOnDrag::OnEndDrag(const engine::PointerEventData& data) {
  if (isSelf) {
    if (engine::SceneObject* card = m_DraggingCard.Get()) {
      engine::Destroy(card);
      m_DraggingCard = nullptr;
      Call(m_OnEndDragCallBack);
    }
    // The scroll view got no begin event for this drag, so it gets no end event either.
    return;
  }
  if (engine::ScrollRect* s = m_ScrollRect.Get()) s->OnEndDrag(data);
  if (CFixGridRect* f = m_FixGridRect.Get()) f->OnEndDrag(data);
}

engine::SceneObject* CPlayedCardOnDrag::createCard() {
  auto* tmpl =
      engine::Resources::Load<engine::TemplateAsset>(kRoleCard, engine::AssetClass::Template);
  if (!tmpl) return nullptr;
  engine::SceneObject* copy = tmpl->Instantiate(nullptr);
  auto* widget = copy->GetComponent<CUIPlayedCharCardWidget>();
  // A copy without the widget is destroyed before m_DraggingCard refers to it.
  if (!widget) {
    engine::DestroyImmediate(copy);
    return nullptr;
  }
  m_DraggingCard = copy;
  if (engine::Canvas* canvas = canvas_.Get())
    copy->GetTransform().SetParent(&canvas->GetTransform(), false);
  copy->GetTransform().SetLocalScale({1, 1, 1});
  // A default content: the icon name is "RO_lv0", and there is no scroll view, record or callback.
  widget->InitContent(std::make_shared<CUIPlayedCharCardWidget::CUIContent>());
  return copy;
}

void CPlayedCardOnDrag::SetDraggedPosition(const engine::PointerEventData& data) {
  engine::SceneObject* card = m_DraggingCard.Get();
  if (!card) return;
  // Over an element with a UI transform the card takes that element's plane; over anything else
  // the last plane stays in use.
  if (dragOnSurfaces)
    if (engine::SceneObject* over = data.pointerEnter.Get(); over && over->GetUiTransform())
      m_DraggingPlane = over->GetUiTransform();
  engine::UiTransform* plane = m_DraggingPlane.Get();
  if (!plane) return;
  engine::Vec3 world;
  // When the pointer cannot be projected onto the plane, the card keeps its last position and
  // rotation.
  if (engine::UiTransformUtility::ScreenPointToWorldPointInRectangle(
          *plane, data.position, data.pressEventCamera.Get(), world)) {
    card->GetTransform().SetPosition(world);
    card->GetTransform().SetRotation(plane->Rotation());
  }
}

VUZ_REGISTER_COMPONENT(CPlayedCardOnDrag, engine::Component) {
  c.Field("dragOnSurfaces", &CPlayedCardOnDrag::dragOnSurfaces)
      .Field("isVertical", &CPlayedCardOnDrag::isVertical);
}

}  // namespace vuz
