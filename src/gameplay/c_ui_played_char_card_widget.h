#pragma once
// A card of the card list: its icon, the content it shows and the canvas group that hides
// it while it is being dragged out.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "gameplay/c_local_char_info.h"

namespace engine {
class CanvasGroup;
class Image;
class ScrollRect;
}  // namespace engine

namespace vuz {

class CFixGridRect;

class CUIPlayedCharCardWidget : public engine::Component {
 public:
  struct CUIContent {
    std::string RoleIcon = "RO_lv0";  // sprite name under "Texture/"
    engine::WeakRef<engine::ScrollRect> ScrollRectObj;
    engine::WeakRef<CFixGridRect> FixGridRect;
    std::shared_ptr<CLocalCharInfo> RoleInfo;
    std::function<void()> BeginDrag, EndDrag, BeginScroll, EndScroll;
  };

  void InitContent(std::shared_ptr<CUIContent> uiContent);
  // Shows the icon's sprite and puts a drag handler on the icon, wired to the content.
  void _initContent();
  void SetState(bool state);

  engine::WeakRef<engine::Image> RoleIcon;
  std::shared_ptr<CUIContent> m_uiContent;
  engine::WeakRef<engine::CanvasGroup> m_CanvasGroup;
};

}  // namespace vuz
