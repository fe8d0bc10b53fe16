// Script face of canvases, canvas groups and scroll views.
#include "engine/core/ui_transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/math_converters.h"

// Registers three component classes and one table of constants. Each Doc describes the entry just
// before it, so a new entry must go after the previous entry's Doc, or the text attaches to the
// wrong one. worldCamera goes through a pair of functions because the canvas holds its camera by
// weak reference, while scripts exchange a plain pointer.
VUZ_LUA_BINDING(Canvas) {
  using engine::Canvas;
  lua::Class<Canvas>("Canvas")
      .Doc(
          "The root of a UI tree; a root canvas's rectangle follows the screen (in canvas units, "
          "scaled from the reference resolution). UI objects built from code go below one.")
      .Base<engine::Component>()
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Doc("Drawing order among canvases (higher on top).")
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Doc("A nested canvas with this set sorts on its own instead of with its parent.")
      .ReadOnly("scaleFactor", &Canvas::ScaleFactor)
      .Doc("Screen pixels per canvas unit: 1 unless a CanvasScaler on this root canvas lays it "
           "out at a reference resolution.")
      .Property(
          "worldCamera", [](Canvas& c) { return c.worldCamera.Get(); },
          [](Canvas& c, engine::Camera* cam) { c.worldCamera = cam; })
      .Doc("The camera the canvas draws with; nil draws it as a screen overlay.");

  using engine::CanvasGroup;
  // These four bind directly to the data members: a script's write stores the value with no setter
  // in between, so code that depends on them has to read them when it needs them.
  lua::Class<CanvasGroup>("CanvasGroup")
      .Doc("Fades and blocks a UI subtree as one.")
      .Base<engine::Component>()
      .Field("alpha", &CanvasGroup::alpha)
      .Doc("Opacity multiplied into every graphic below (0 to 1).")
      .Field("interactable", &CanvasGroup::interactable)
      .Doc("When false, buttons below ignore clicks.")
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Doc("When false, pointer hits pass through the whole subtree.")
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .Doc("Whether the groups above stop counting here.");

  using engine::ScrollRect;
  // Settings are plain fields, but velocity goes through its accessors because the member is
  // private. The normalized positions are read-only and can leave 0 to 1 while the content is
  // pulled past an end; the horizontal one is not finite when the content is no wider than the
  // viewport. StopMovement only zeroes the velocity and does not end a drag in progress.
  lua::Class<ScrollRect>("ScrollRect")
      .Doc(
          "Drags its content rectangle with the pointer, with inertia and elastic or clamped "
          "edges.")
      .Base<engine::Component>()
      .Property(
          "content", [](ScrollRect& s) { return s.content.Get(); },
          [](ScrollRect& s, engine::UiTransform* t) { s.content = t; })
      .Doc("The UiTransform that scrolls.")
      .Field("horizontal", &ScrollRect::horizontal)
      .Doc("Whether dragging scrolls sideways.")
      .Field("vertical", &ScrollRect::vertical)
      .Doc("Whether dragging scrolls up and down.")
      .Field("inertia", &ScrollRect::inertia)
      .Doc("Whether the content keeps moving after release.")
      .Property(
          "movementType", [](ScrollRect& s) { return int(s.movementType); },
          [](ScrollRect& s, int t) {
            // Checked before the cast, since a cast would accept a number that names no mode: 3
            // raises the error and the current mode stays.
            if (t < 0 || t > 2)
              throw lua::ConversionError("expected ScrollRectMovementType 0, 1 or 2");
            s.movementType = ScrollRect::MovementType(t);
          })
      .Doc(
          "A ScrollRectMovementType value (0 Unrestricted, 1 Elastic, 2 Clamped); another value "
          "raises an error.")
      .Returns("ScrollRectMovementType|integer")
      .Field("elasticity", &ScrollRect::elasticity)
      .Doc("Seconds an elastic edge takes to spring back.")
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Doc("Fraction of the velocity kept per second after release (0 stops at once).")
      .Property("velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity)
      .Doc("Scroll speed in canvas units per second.")
      .ReadOnly("horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition)
      .Doc("Horizontal scroll position from 0 (left) to 1 (right).")
      .ReadOnly("verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition)
      .Doc("Vertical scroll position from 0 (bottom) to 1 (top).")
      .Method("StopMovement", &ScrollRect::StopMovement)
      .Doc("Stops the inertia at once.");
  // These numbers repeat ScrollRect::MovementType by hand. A new mode has to be added to the enum,
  // to this table and to the range check and texts of movementType above, or scripts cannot select
  // it.
  lua::StaticClass("ScrollRectMovementType")
      .Doc("Values of ScrollRect.movementType.")
      .Constant("Unrestricted", 0)
      .Constant("Elastic", 1)
      .Constant("Clamped", 2);
}
