// Script face of the row layout.
#include "engine/ui/horizontal_layout_group.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(LayoutGroup) {
  using engine::HorizontalLayoutGroup;
  lua::Class<HorizontalLayoutGroup>("HorizontalLayoutGroup")
      .Base<engine::Component>()
      .Field("spacing", &HorizontalLayoutGroup::spacing)
      .Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
      .Field("paddingRight", &HorizontalLayoutGroup::paddingRight)
      .Field("fitWidth", &HorizontalLayoutGroup::fitWidth)
      .Method("Layout", &HorizontalLayoutGroup::Layout);
}
