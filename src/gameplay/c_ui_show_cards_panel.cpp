/*
 * Fills the card list over several frames and tracks which card is being dragged. Awake makes the
 * records, and Start, which needs them, drops surplus widgets and starts the routine that handles
 * one record after another. Each record reuses the widget at its index or gets a new one from the
 * template, then receives a content whose callbacks update the panel's drag state and hide or show
 * the card.
 */
#include "gameplay/c_ui_show_cards_panel.h"

#include "engine/assets/resources.h"
#include "engine/assets/template_asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/ui/scroll_rect.h"
#include "gameplay/c_ui_played_char_card_widget.h"
#include "ui/c_fix_grid_rect.h"

namespace vuz {
namespace {
constexpr const char* kItem = "ArchitectureMapItem";
constexpr int kCards = 20;
constexpr int kPerFrame = 10;
}  // namespace

void CUIShowCardsPanel::Awake() {
  // The records are numbered 0 to 19 and share one name, which is also the template's resource
  // name.
  for (int i = 0; i < kCards; ++i)
    roleInfo.push_back(std::make_shared<CLocalCharInfo>(CLocalCharInfo{i, kItem}));
}

void CUIShowCardsPanel::Start() {
  // Surplus widgets go from the front: with 23 preset widgets and 20 records the first three are
  // destroyed and the rest move up. An entry whose widget is already gone is just dropped.
  while (CardsList.size() > roleInfo.size()) {
    if (auto* w = CardsList.front().Get()) engine::DestroyImmediate(&w->GetGameObject());
    CardsList.erase(CardsList.begin());
  }
  StartRoutine(createRoleCards());
}

engine::Routine CUIShowCardsPanel::createRoleCards() {
  // The routine works on its own copy, so a change to roleInfo between frames cannot upset the
  // loop.
  auto records = roleInfo;
  for (size_t i = 0; i < records.size(); ++i) {
    _createRoleCard(records[i], int32_t(i));
    // Pauses after every tenth card: with 20 records that is after index 9 and again after index
    // 19.
    if ((i + 1) % kPerFrame == 0) co_await engine::NextFrame();
  }
}

void CUIShowCardsPanel::_createRoleCard(const std::shared_ptr<CLocalCharInfo>& record,
                                        int32_t index) {
  CUIPlayedCharCardWidget* widget = nullptr;
  // An index inside the list reuses that widget; one past its end builds a new card and appends
  // it.
  if (index >= 0 && size_t(index) < CardsList.size()) {
    widget = CardsList[size_t(index)].Get();
    if (!widget) return;  // destroyed meanwhile: that position stays empty
  } else {
    auto* tmpl =
        engine::Resources::Load<engine::TemplateAsset>(kItem, engine::AssetClass::Template);
    if (!tmpl) {
      engine::Log::Error("有误");
      return;
    }
    engine::SceneObject* copy = tmpl->Instantiate(nullptr);
    copy->SetName(record->Name);
    widget = copy->GetComponent<CUIPlayedCharCardWidget>();
    // Checked before the copy is parented or listed, so a template without the widget leaves
    // nothing behind.
    if (!widget) {
      engine::Log::Error("有误");
      engine::DestroyImmediate(copy);
      return;
    }
    if (engine::SceneObject* content = Obj_ScrollViewContent.Get()) {
      copy->GetTransform().SetParent(&content->GetTransform(), false);
    } else if (!missingLogged_) {
      missingLogged_ = true;
      engine::Log::Warning("CUIShowCardsPanel on " + Name() +
                           ": no Obj_ScrollViewContent; new cards stay at the scene root");
    }
    copy->GetTransform().SetLocalScale({1, 1, 1});
    CardsList.push_back(widget);
  }
  auto content = std::make_shared<CUIPlayedCharCardWidget::CUIContent>();
  content->RoleInfo = record;
  content->ScrollRectObj = m_ScrollRect;
  content->FixGridRect = m_FixGrid;
  // The callbacks reach the panel and the widget weakly: either may go while a card drags.
  engine::WeakRef<CUIShowCardsPanel> self = this;
  engine::WeakRef<CUIPlayedCharCardWidget> card = widget;
  // The record is held by shared ownership, unlike the panel and the widget, so it stays valid for
  // as long as the callback exists. The flag and the current record are set together here and
  // cleared together in EndDrag.
  content->BeginDrag = [self, card, record] {
    if (CUIShowCardsPanel* me = self.Get()) {
      me->m_currentDrapChar = record;
      me->m_beginDrag = true;
    }
    if (auto* w = card.Get()) w->SetState(false);
  };
  content->EndDrag = [self, card] {
    if (CUIShowCardsPanel* me = self.Get()) {
      me->m_currentDrapChar = nullptr;
      me->m_beginDrag = false;
    }
    if (auto* w = card.Get()) w->SetState(true);
  };
  content->BeginScroll = [] {};
  content->EndScroll = [] {};
  // Comes last because the widget hands the callbacks on to the drag handler at once, as copies.
  widget->InitContent(content);
}

VUZ_REGISTER_COMPONENT(CUIShowCardsPanel, engine::Component) {
  c.Field("CardsList", &CUIShowCardsPanel::CardsList)
      .Field("Obj_ScrollViewContent", &CUIShowCardsPanel::Obj_ScrollViewContent)
      .Field("m_ScrollRect", &CUIShowCardsPanel::m_ScrollRect)
      .Field("m_FixGrid", &CUIShowCardsPanel::m_FixGrid);
}

}  // namespace vuz
