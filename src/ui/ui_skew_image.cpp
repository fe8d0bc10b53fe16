/*
 * The base image builds its vertices first, then each is moved by the offset for its index, so the
 * corner names hold only while the base emits corners in the order GetOffsetVector expects.
 */
#include "ui/ui_skew_image.h"

#include "engine/core/component_registry.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"

namespace vuz {

engine::Vec3 UISkewImage::GetOffsetVector(int i) const {
  switch (i) {
    case 0:
      return offsetLeftButtom;
    case 1:
      return offsetLeftTop;
    case 2:
      return offsetRightTop;
    default:
      return offsetRightButtom;
  }
}

void UISkewImage::OnPopulateMesh(std::vector<engine::UIVertex>& vertices) {
  Image::OnPopulateMesh(vertices);
  // Every vertex from index 3 on gets the right-bottom offset, so in a mesh of more than four
  // vertices all the later ones shift together.
  for (size_t i = 0; i < vertices.size(); ++i)
    vertices[i].position = vertices[i].position + GetOffsetVector(int(i));
  engine::UiTransform* rt = UiTransformOf();
  engine::Log::Info(std::to_string(rt ? rt->Width() : 0.f));
}

VUZ_REGISTER_COMPONENT(UISkewImage, engine::Image) {
  c.Field("offsetLeftButtom", &UISkewImage::offsetLeftButtom)
      .Field("offsetRightButtom", &UISkewImage::offsetRightButtom)
      .Field("offsetLeftTop", &UISkewImage::offsetLeftTop)
      .Field("offsetRightTop", &UISkewImage::offsetRightTop);
}

}  // namespace vuz
