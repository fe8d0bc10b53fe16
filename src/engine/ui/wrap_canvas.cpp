// Script face of canvases, canvas groups and scroll views.
#include "engine/core/ui_transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(Canvas) {
  using engine::Canvas;
  lua::Class<Canvas>("Canvas")
      .Base<engine::Component>()
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .ReadOnly("scaleFactor", &Canvas::ScaleFactor)
      .Property(
          "worldCamera", [](Canvas& c) { return c.worldCamera.Get(); },
          [](Canvas& c, engine::Camera* cam) { c.worldCamera = cam; });

  using engine::CanvasGroup;
  lua::Class<CanvasGroup>("CanvasGroup")
      .Base<engine::Component>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

  using engine::ScrollRect;
  lua::Class<ScrollRect>("ScrollRect")
      .Base<engine::Component>()
      .Property(
          "content", [](ScrollRect& s) { return s.content.Get(); },
          [](ScrollRect& s, engine::UiTransform* t) { s.content = t; })
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("inertia", &ScrollRect::inertia)
      .Property(
          "movementType", [](ScrollRect& s) { return int(s.movementType); },
          [](ScrollRect& s, int t) {
            if (t < 0 || t > 2)
              throw lua::ConversionError("expected ScrollRectMovementType 0, 1 or 2");
            s.movementType = ScrollRect::MovementType(t);
          })
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Property("velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity)
      .ReadOnly("horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition)
      .ReadOnly("verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition)
      .Method("StopMovement", &ScrollRect::StopMovement);
  lua::StaticClass("ScrollRectMovementType")
      .Constant("Unrestricted", 0)
      .Constant("Elastic", 1)
      .Constant("Clamped", 2);
}
