#pragma once
// A UI image whose four corners can be shifted, to draw skewed quadrilaterals. Setting an
// offset marks the whole graphic for rebuild.
#include "engine/ui/image.h"

namespace vuz {

class UISkewImage : public engine::Image {
 public:
  engine::Vec3 OffsetLeftButtom() const { return offsetLeftButtom; }
  void SetOffsetLeftButtom(engine::Vec3 v) { Set(offsetLeftButtom, v); }
  engine::Vec3 OffsetRightButtom() const { return offsetRightButtom; }
  void SetOffsetRightButtom(engine::Vec3 v) { Set(offsetRightButtom, v); }
  engine::Vec3 OffsetLeftTop() const { return offsetLeftTop; }
  void SetOffsetLeftTop(engine::Vec3 v) { Set(offsetLeftTop, v); }
  engine::Vec3 OffsetRightTop() const { return offsetRightTop; }
  void SetOffsetRightTop(engine::Vec3 v) { Set(offsetRightTop, v); }

  // 0 left-bottom, 1 left-top, 2 right-top, anything else right-bottom.
  engine::Vec3 GetOffsetVector(int i) const;

  engine::Vec3 offsetLeftButtom, offsetRightButtom, offsetLeftTop, offsetRightTop;

 protected:
  void OnPopulateMesh(std::vector<engine::UIVertex>& vertices) override;

 private:
  void Set(engine::Vec3& field, engine::Vec3 v) {
    field = v;
    SetAllDirty();
  }
};

}  // namespace vuz
