#pragma once
// The card list panel: fills its scroll view with 20 cards from the built-in template
// "ArchitectureMapItem", at most 10 per frame, reusing the widgets it already has, and hides
// a card while it is dragged out.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/routine/routine.h"
#include "gameplay/c_local_char_info.h"

namespace engine {
class ScrollRect;
class SceneObject;
}  // namespace engine

namespace vuz {

class CFixGridRect;
class CUIPlayedCharCardWidget;

class CUIShowCardsPanel : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void _createRoleCard(const std::shared_ptr<CLocalCharInfo>& roleInfo, int32_t index);
  engine::Routine createRoleCards();

  std::vector<engine::WeakRef<CUIPlayedCharCardWidget>> CardsList;
  std::vector<std::shared_ptr<CLocalCharInfo>> roleInfo;
  engine::WeakRef<engine::SceneObject> Obj_ScrollViewContent;
  engine::WeakRef<engine::ScrollRect> m_ScrollRect;
  engine::WeakRef<CFixGridRect> m_FixGrid;
  bool m_beginDrag = false;
  std::shared_ptr<CLocalCharInfo> m_currentDrapChar;

 private:
  bool missingLogged_ = false;  // a missing scene reference is reported once
};

}  // namespace vuz
