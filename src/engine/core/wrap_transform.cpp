// Script face of transforms and rectangle transforms.
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

namespace {

using engine::Axis;
using engine::Transform;
using engine::UiTransform;

// Bound below as the script method SetSizeWithCurrentAnchors. The object comes first, as in the
// lambdas of the binding, and the axis arrives as a plain integer, so its range is checked here
// before it becomes an engine::Axis.
void SizeAlong(UiTransform& r, int axis, float size) {
  // The check must come before the cast: static_cast turns an integer such as 2 into an Axis
  // without complaint, and the engine would then get a value that names neither direction.
  // Throwing here leaves the size untouched.
  if (axis != 0 && axis != 1) throw lua::ConversionError("axis must be 0 or 1");
  // The cast relies on engine::Axis numbering horizontal 0 and vertical 1, as the script constants
  // at the end of the binding do.
  r.SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
}

}  // namespace

// In these chains a Doc, Params or TypeOf belongs to the entry named just before it. A new entry
// therefore goes in after the texts of the previous one; put between an entry and its Doc, it
// would take over that text.
VUZ_LUA_BINDING(Transform) {
  // Lambdas stand where a plain member pointer does not fit. SetParent can be called with one
  // argument or two, while a property setter passes one value, so the parent property wraps the
  // short call. The method is registered in both forms to let scripts leave worldPositionStays
  // out; the short form then gets whatever the C++ call does without it, which has to remain
  // keeping the world placement for the texts here to hold. The localScale setter takes its vector
  // as lua::Finite, unlike the other setters.
  lua::Class<Transform>("Transform")
      .Doc(
          "Placement of a scene object: local and world position, rotation and scale, and the "
          "hierarchy (parent, children, sibling order). Positions are in world units; in a "
          "canvas, in canvas units (pixels of the reference resolution).")
      .Base<engine::Component>()
      .Property("position", &Transform::Position, &Transform::SetPosition)
      .Doc("World position.")
      .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Doc("Position relative to the parent.")
      .Property("rotation", &Transform::Rotation, &Transform::SetRotation)
      .Doc("World rotation.")
      .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Doc("Rotation relative to the parent.")
      .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
      .Doc("World rotation as Euler angles in degrees (z turns in the 2D plane).")
      .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
      .Doc("Rotation relative to the parent as Euler angles in degrees.")
      .Property("localScale", &Transform::LocalScale,
                [](Transform& t, lua::Finite<engine::Vec3> s) { t.SetLocalScale(s); })
      .Doc("Scale relative to the parent.")
      .ReadOnly("lossyScale", &Transform::LossyScale)
      .Doc("The world scale (the product of the scales up the hierarchy).")
      .Property("up", &Transform::Up, &Transform::SetUp)
      .Doc(
          "The object's up axis in world space; assigning turns the object to point along it (a "
          "zero vector keeps the rotation).")
      .ReadOnly("right", &Transform::Right)
      .Doc("The object's right axis in world space.")
      .Property("parent", &Transform::Parent, [](Transform& t, Transform* p) { t.SetParent(p); })
      .Doc("The parent transform, nil at the root; assigning keeps the world placement.")
      .ReadOnly("childCount", &Transform::ChildCount)
      .Doc("The number of direct children.")
      .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
      .Params({"parent"})
      .Doc("Moves the object under `parent` (nil: the root), keeping its world placement.")
      .Method("SetParent", [](Transform& t, Transform* p, bool stays) { t.SetParent(p, stays); })
      .Params({"parent", "worldPositionStays"})
      .Doc(
          "Moves the object under `parent`; worldPositionStays=false keeps the local values "
          "instead (what UI built from code usually wants).")
      .Method("Find", [](Transform& t, const std::string& path) { return t.Find(path); })
      .Params({"path"})
      .Doc(
          "The descendant at `path` (\"Panel/Button\", each part a child's name); nil when any "
          "part is missing, so check the result before use.")
      .Method("GetChild", &Transform::GetChild)
      .Params({"index"})
      .Doc("The child at `index` (0-based); nil when out of range.")
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Doc("This object's position among its siblings (0-based); later siblings draw on top.")
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Params({"index"})
      .Doc("Moves the object to position `index` among its siblings (clamped).")
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Doc("Moves the object to the end of its siblings (drawn last, on top).")
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Doc("Moves the object to the front of its siblings (drawn first, below the others).")
      .Method("TransformPoint", &Transform::TransformPoint)
      .Params({"position"})
      .Doc("A point in this object's local space to world space.")
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
      .Params({"position"})
      .Doc("A world point to this object's local space.");

  // Adds the rectangle to what Transform already offers through Base. For sizeDelta, take a parent
  // 800 wide with anchors at x 0.25 and 0.75: they span 400, so an element 500 wide has a
  // sizeDelta.x of 100; with equal anchors the span is 0 and the same element has 500. For rect, a
  // 200 by 100 element with its pivot at the centre runs from (-100, -50) to (100, 50). TypeOf
  // names the Axis table because SizeAlong itself takes a bare int.
  lua::Class<UiTransform>("UiTransform")
      .Doc(
          "Placement of a UI element inside its parent's rectangle: anchors, pivot and size, in "
          "canvas units. Add it to a new object before the Graphic components, then parent the "
          "object under a canvas.")
      .Base<Transform>()
      .Property("anchorMin", &UiTransform::AnchorMin, &UiTransform::SetAnchorMin)
      .Doc("Lower-left anchor as a fraction (0 to 1) of the parent's rectangle.")
      .Property("anchorMax", &UiTransform::AnchorMax, &UiTransform::SetAnchorMax)
      .Doc(
          "Upper-right anchor as a fraction of the parent's rectangle; equal to anchorMin for a "
          "fixed size.")
      .Property("pivot", &UiTransform::Pivot, &UiTransform::SetPivot)
      .Doc(
          "The point the element turns and is placed around, as a fraction of its own rectangle "
          "((0.5, 0.5) is the centre).")
      .Property("sizeDelta", &UiTransform::SizeDelta, &UiTransform::SetSizeDelta)
      .Doc("The size minus the anchors' span: with equal anchors, the width and height.")
      .Property("anchoredPosition", &UiTransform::AnchoredPosition,
                &UiTransform::SetAnchoredPosition)
      .Doc("The pivot's position relative to the anchor reference point.")
      .ReadOnly("rect", &UiTransform::GetRect)
      .Doc("The rectangle in local coordinates, its origin at the pivot (a Rect table).")
      .Method("SetSizeWithCurrentAnchors", SizeAlong)
      .Params({"axis", "size"})
      .Doc(
          "Sets the size along `axis` (Axis.Horizontal = 0, Axis.Vertical = 1) to `size`, keeping "
          "the anchors; another axis raises an error.")
      .TypeOf("axis", "Axis|integer");

  // Plain numbers, so Axis.Vertical reaches SizeAlong as 1. They have to agree with the range
  // check there and with the values of engine::Axis; change them together.
  lua::StaticClass("Axis")
      .Doc("The axes SetSizeWithCurrentAnchors takes.")
      .Constant("Horizontal", 0)
      .Constant("Vertical", 1);
}
