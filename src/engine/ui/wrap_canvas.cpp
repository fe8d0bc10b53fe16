// Script face of canvases, canvas groups and scroll views.
#include "engine/core/ui_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(Canvas) {
  using engine::Canvas;
  // Both fields steer UiDrawList: sortingOrder ranks the batches, and overrideSorting makes a
  // nested canvas open a batch of its own. Without it, a nested canvas draws with the outer batch
  // and its sortingOrder plays no part there.
  lua::Class<Canvas>("Canvas")
      .Base<engine::Component>()
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting);

  using engine::CanvasGroup;
  lua::Class<CanvasGroup>("CanvasGroup")
      .Base<engine::Component>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

  using engine::ScrollRect;
  // The content member is a handle, so the getter resolves it with Get() and the setter assigns a
  // plain transform pointer. Scripts can set velocity, but the two normalized positions are
  // read-only.
  lua::Class<ScrollRect>("ScrollRect")
      .Base<engine::Component>()
      .Property(
          "content", [](ScrollRect& s) { return s.content.Get(); },
          [](ScrollRect& s, engine::UiTransform* t) { s.content = t; })
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("inertia", &ScrollRect::inertia)
      .Property("velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity)
      .ReadOnly("horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition)
      .ReadOnly("verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition)
      .Method("StopMovement", &ScrollRect::StopMovement);
}
