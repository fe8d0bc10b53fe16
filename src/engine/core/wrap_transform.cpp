// Script face of transforms and rectangle transforms.
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

namespace {

using engine::Axis;
using engine::Transform;
using engine::UiTransform;

void SizeAlong(UiTransform& r, int axis, float size) {
  if (axis != 0 && axis != 1) throw lua::ConversionError("axis must be 0 or 1");
  r.SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
}

}  // namespace

VUZ_LUA_BINDING(Transform) {
  lua::Class<Transform>("Transform")
      .Base<engine::Component>()
      .Property("position", &Transform::Position, &Transform::SetPosition)
      .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("rotation", &Transform::Rotation, &Transform::SetRotation)
      .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
      .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::LocalScale,
                [](Transform& t, lua::Finite<engine::Vec3> s) { t.SetLocalScale(s); })
      .ReadOnly("lossyScale", &Transform::LossyScale)
      .Property("up", &Transform::Up, &Transform::SetUp)
      .ReadOnly("right", &Transform::Right)
      .Property("parent", &Transform::Parent, [](Transform& t, Transform* p) { t.SetParent(p); })
      .ReadOnly("childCount", &Transform::ChildCount)
      .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
      .Params({"parent"})
      .Method("SetParent", [](Transform& t, Transform* p, bool stays) { t.SetParent(p, stays); })
      .Params({"parent", "worldPositionStays"})
      .Method("Find", [](Transform& t, const std::string& path) { return t.Find(path); })
      .Params({"path"})
      .Method("GetChild", &Transform::GetChild)
      .Params({"index"})
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Params({"index"})
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("TransformPoint", &Transform::TransformPoint)
      .Params({"position"})
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
      .Params({"position"});

  lua::Class<UiTransform>("UiTransform")
      .Base<Transform>()
      .Property("anchorMin", &UiTransform::AnchorMin, &UiTransform::SetAnchorMin)
      .Property("anchorMax", &UiTransform::AnchorMax, &UiTransform::SetAnchorMax)
      .Property("pivot", &UiTransform::Pivot, &UiTransform::SetPivot)
      .Property("sizeDelta", &UiTransform::SizeDelta, &UiTransform::SetSizeDelta)
      .Property("anchoredPosition", &UiTransform::AnchoredPosition,
                &UiTransform::SetAnchoredPosition)
      .ReadOnly("rect", &UiTransform::GetRect)
      .Method("SetSizeWithCurrentAnchors", SizeAlong)
      .Params({"axis", "size"});

  lua::StaticClass("Axis").Constant("Horizontal", 0).Constant("Vertical", 1);
}
