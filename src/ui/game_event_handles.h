#pragma once
// Relays ten pointer and selection events of its scene object to script handles, one per
// event. Scripts set the handles (replacing, never disposing, earlier ones) and may call the
// relays themselves. Each call hands the script a snapshot of the event data.
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "lua/lua_function.h"

namespace vuz {

class GameEventHandles : public engine::Component,
                         public engine::IPointerClickHandler,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::ISelectHandler,
                         public engine::IDeselectHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
 public:
  void AddPointerClick(const lua::LuaFunction& f) { onPointerClick = f; }
  void AddPointerDown(const lua::LuaFunction& f) { onPointerDown = f; }
  void AddPointerUp(const lua::LuaFunction& f) { onPointerUp = f; }
  void AddPointerEnter(const lua::LuaFunction& f) { onPointerEnter = f; }
  void AddPointerExit(const lua::LuaFunction& f) { onPointerExit = f; }
  void AddOnSelect(const lua::LuaFunction& f) { onSelect = f; }
  void AddDeselect(const lua::LuaFunction& f) { onDeselect = f; }
  void AddBeginDrag(const lua::LuaFunction& f) { onBeginDrag = f; }
  void AddDrag(const lua::LuaFunction& f) { onDrag = f; }
  void AddEndDrag(const lua::LuaFunction& f) { onEndDrag = f; }
  // Sets every handle to none without disposing it.
  void RemoveEvent();

  void OnPointerClick(const engine::PointerEventData& d) override;
  void OnPointerDown(const engine::PointerEventData& d) override;
  void OnPointerUp(const engine::PointerEventData& d) override;
  void OnPointerEnter(const engine::PointerEventData& d) override;
  void OnPointerExit(const engine::PointerEventData& d) override;
  void OnSelect(const engine::BaseEventData& d) override;
  void OnDeselect(const engine::BaseEventData& d) override;
  void OnBeginDrag(const engine::PointerEventData& d) override;
  void OnDrag(const engine::PointerEventData& d) override;
  void OnEndDrag(const engine::PointerEventData& d) override;

  // The scripts stay responsible for their handles: dropped, not disposed.
  void OnDestroy() override { RemoveEvent(); }

  bool IsPressDown = false;
  lua::LuaFunction onPointerClick, onPointerDown, onPointerUp, onPointerEnter, onPointerExit,
      onSelect, onDeselect, onBeginDrag, onDrag, onEndDrag;
};

}  // namespace vuz
