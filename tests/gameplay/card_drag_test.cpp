// The card list on the sample content's built-in templates, driven by scripted input.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template_asset.h"
#include "engine/core/destruction.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "gameplay/c_played_card_on_drag.h"
#include "gameplay/c_played_card_on_drop.h"
#include "gameplay/c_ui_played_char_card_widget.h"
#include "gameplay/c_ui_show_cards_panel.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"
#include "ui/c_fix_grid_rect.h"
#include "ui/dui_ray_ignore.h"

namespace vuz {
namespace {

using engine::SceneObject;

// The larger component of the movement decides, by magnitude, and a tie goes to scrolling. In a
// horizontal list {0, 12} pulls the card out and {12, 0} scrolls; a vertical list swaps the two.
// {9, 9} and {-9, 9} are ties, so both scroll.
TEST(CardDragDecision, AcrossTheListPullsOutAndDiagonalsScroll) {
  struct Case {
    engine::Vec2 d;
    bool vertical, pulls;
  } cases[] = {{{0, 12}, false, true}, {{12, 0}, false, false}, {{9, 9}, false, false},
               {{12, 0}, true, true},  {{0, 12}, true, false},  {{-9, 9}, true, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CPlayedCardOnDrag::PullsOut(c.d, c.vertical), c.pulls) << c.d.x << "," << c.d.y;
}

// Builds the list, its snapping grid and a drop slot by hand, but no panel. Tests add that
// themselves, so one of them can fill the card list before the panel starts.
class CardsTest : public testsupport::EngineTest {
 protected:
  // The resource root is shared by the whole process, so it is saved before being replaced and the
  // destructor puts it back for later tests.
  CardsTest() : savedRoot(engine::Resources::Root()) {
    engine::Resources::SetRoot(VUZ_SOURCE_DIR "/content/resources");
    // The list: a 1000 wide row at the bottom, a slot above it.
    // Pivot on the left edge, so the content starts at local x 0, as the snap expects.
    list = ui.Box("CardList", nullptr, 40, 400, 1000);
    list->GetUiTransform()->SetSizeDelta({1000, 300});
    list->GetUiTransform()->SetPivot({0, 0.5f});
    scroll = list->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    content = SceneObject::Create("Content", true);
    content->GetTransform().SetParent(&list->GetTransform(), false);
    content->GetUiTransform()->SetPivot({0, 0.5f});
    content->GetUiTransform()->SetSizeDelta({0, 280});
    content->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20;
    scroll->content = content->GetUiTransform();
    fix = list->AddComponent<CFixGridRect>();
    fix->content = content;
    fix->scorllRect = scroll;
    // The distance from one card to the next, including the layout's spacing of 20. Changing one
    // without the other would make the snap positions drift away from the cards.
    fix->itemWidth = 220;
    slot = ui.Box("Slot", nullptr, 540, 1400, 240);
    slotIcon = ui.Box("SlotIcon", slot, 540, 1400, 160);
    // The icon covers the middle of the slot. If it caught rays, the pointer would hit it instead
    // of the slot's own image.
    slotIcon->GetComponent<engine::Image>()->raycastTarget = false;
    drop = slot->AddComponent<CPlayedCardOnDrop>();
    drop->containerImage = slot->GetComponent<engine::Image>();
    drop->receivingImage = slotIcon->GetComponent<engine::Image>();
    // Has to be set before the slot is switched off and on below. The drag test expects exactly
    // this colour back after the drop.
    slot->GetComponent<engine::Image>()->color = {0.3f, 0.3f, 0.3f, 1};
    slot->SetActive(false);
    slot->SetActive(true);  // takes the frame colour as its normal colour
  }
  ~CardsTest() override { engine::Resources::SetRoot(savedRoot); }

  // No cards exist yet on return. The first frame makes ten and the second the other ten, so
  // callers run frames before they touch CardsList.
  CUIShowCardsPanel* AddPanel() {
    auto* go = SceneObject::Create("CardsPanel");
    auto* panel = go->AddComponent<CUIShowCardsPanel>();
    panel->Obj_ScrollViewContent = content;
    panel->m_ScrollRect = scroll;
    panel->m_FixGrid = fix;
    return panel;
  }
  // The first card's screen position (the row starts at the list's left edge, x = 40).
  static constexpr float kCardX = 40 + 100, kCardY = 400;

  std::string savedRoot;
  testsupport::UiScene ui;
  SceneObject *list = nullptr, *content = nullptr, *slot = nullptr, *slotIcon = nullptr;
  engine::ScrollRect* scroll = nullptr;
  CFixGridRect* fix = nullptr;
  CPlayedCardOnDrop* drop = nullptr;
};

TEST_F(CardsTest, ThePanelMakesTwentyCardsTenPerFrame) {
  auto* panel = AddPanel();
  engine.RunFrame();
  EXPECT_EQ(content->Children().size(), 10u);
  engine.RunFrame();
  ASSERT_EQ(content->Children().size(), 20u);
  for (auto& ch : content->Children()) EXPECT_EQ(ch->Name(), "ArchitectureMapItem");
  EXPECT_EQ(panel->CardsList.size(), 20u);
  auto* icon = panel->CardsList[0]->RoleIcon.Get();
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->GetSprite(), nullptr);
  EXPECT_EQ(icon->GetSprite()->Name(), "RO_lv0");
  // The drag handler sits on the icon's object rather than on the widget's root.
  EXPECT_NE(icon->GetGameObject().GetComponent<CPlayedCardOnDrag>(), nullptr);
}

TEST_F(CardsTest, ExtraWidgetsGoFirstAndTheRestAreReusedInOrder) {
  auto* tmpl = engine::Resources::Load<engine::TemplateAsset>("ArchitectureMapItem",
                                                              engine::AssetClass::Template);
  ASSERT_NE(tmpl, nullptr);
  auto* go = SceneObject::Create("CardsPanel");
  // Kept inactive while the list is filled, so the panel does not start before all 25 old widgets
  // are in place.
  go->SetActive(false);
  auto* panel = go->AddComponent<CUIShowCardsPanel>();
  panel->Obj_ScrollViewContent = content;
  // Weak references, because five of these widgets get destroyed; theirs then read as empty
  // instead of dangling.
  std::vector<engine::WeakRef<SceneObject>> made;
  for (int i = 0; i < 25; ++i) {
    SceneObject* w = tmpl->Instantiate(&content->GetTransform());
    w->SetName("old" + std::to_string(i));
    made.push_back(w);
    panel->CardsList.push_back(w->GetComponent<CUIPlayedCharCardWidget>());
  }
  go->SetActive(true);
  engine.RunFrames(3);
  // The panel keeps 20 of the 25 widgets and removes the surplus from the front: old0 to old4 go,
  // and old5 moves up to index 0.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(made[size_t(i)]) << i;
  ASSERT_EQ(panel->CardsList.size(), 20u);
  EXPECT_EQ(panel->CardsList[0]->Name(), "old5");
  EXPECT_EQ(content->Children().size(), 20u);
}

TEST_F(CardsTest, PullingACardOutDragsAFloatingCopyOntoTheSlot) {
  auto* panel = AddPanel();
  engine.RunFrames(3);
  auto* widget = panel->CardsList[0].Get();
  auto* group = widget->m_CanvasGroup.Get();
  ui.Sample(kCardX, kCardY, true);
  ui.Sample(kCardX, kCardY + 30, true);  // up, across the list: a pull-out
  // The floating copy is added as the canvas's last child, which is how this test finds it.
  SceneObject* card = ui.canvas->Children().back().get();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Name().rfind("RoleCard", 0), 0u);
  // The copy travels under the pointer, so it must let rays through or the slot beneath it would
  // never be hit.
  EXPECT_NE(card->GetComponent<CIgnoreRayCast>(), nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0) << "the card's place is hidden";
  EXPECT_TRUE(panel->m_beginDrag);
  ui.Sample(540, 1400, true);  // over the slot, through the floating card
  EXPECT_EQ(slot->GetComponent<engine::Image>()->color, drop->highlightColor);
  ui.Sample(540, 1400, false);
  EXPECT_EQ(slot->GetComponent<engine::Image>()->color, (engine::Color{0.3f, 0.3f, 0.3f, 1}));
  auto* shown = slotIcon->GetComponent<engine::Image>()->GetOverrideSprite();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Name(), "RO_lv0");
  engine.RunFrame();
  // The copy may already be destroyed here, so `card` is only compared as an address and must not
  // be dereferenced.
  EXPECT_NE(ui.canvas->Children().back().get(), card);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FALSE(panel->m_beginDrag);
}

TEST_F(CardsTest, ADragAlongTheListScrollsItAndSnaps) {
  AddPanel();
  engine.RunFrames(3);
  ui.Sample(kCardX + 400, kCardY, true);
  // Four moves of 60 to the left shift the content from 0 to -240, beginning far enough right that
  // the pointer stays over the list.
  for (int i = 1; i <= 4; ++i) ui.Sample(kCardX + 400 - 60.f * i, kCardY, true);
  EXPECT_NEAR(content->GetTransform().LocalPosition().x, -240, 0.5f);
  // The same x as the last move, 400 - 240 = 160, so the release adds no movement. From -240 the
  // nearest multiple of the 220 item width is -220, where the snap comes to rest.
  ui.Sample(kCardX + 160, kCardY, false);
  engine.RunSeconds(0.3);
  EXPECT_NEAR(content->GetTransform().LocalPosition().x, -220, 0.5f);
  // The slot was the last child added to the canvas by the fixture, so finding it there shows that
  // nothing came after it.
  EXPECT_EQ(ui.canvas->Children().back().get(), slot) << "no floating card";
}

TEST_F(CardsTest, WithoutTheFloatingCardTemplateThePullOutIsGivenUp) {
  auto* panel = AddPanel();
  engine.RunFrames(3);
  // Switched only after the cards exist, so what fails to load is the floating card's template and
  // not the list itself.
  engine::Resources::SetRoot(VUZ_SOURCE_DIR "/content/no-such-resources");
  ui.Sample(kCardX, kCardY, true);
  ui.Sample(kCardX, kCardY + 30, true);
  ui.Sample(kCardX, kCardY + 60, false);
  EXPECT_FLOAT_EQ(panel->CardsList[0]->m_CanvasGroup->alpha, 1) << "never hidden for good";
  EXPECT_FALSE(panel->m_beginDrag);
  EXPECT_TRUE(log->Contains("the card stays in the list", engine::LogLevel::Error));
}

}  // namespace
}  // namespace vuz
