// Script face of the row layout.
#include "engine/ui/horizontal_layout_group.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(LayoutGroup) {
  using engine::HorizontalLayoutGroup;
  // The four fields are bound straight to their members, so the binding lays nothing out on a
  // write; the new values count when the next layout runs. A script that changes spacing and needs
  // the new positions in the same frame calls Layout after its last write.
  lua::Class<HorizontalLayoutGroup>("HorizontalLayoutGroup")
      .Doc(
          "Lays the active children out in a row, left to right, each keeping its own width; runs "
          "every late frame.")
      .Base<engine::Component>()
      .Field("spacing", &HorizontalLayoutGroup::spacing)
      .Doc("Canvas units between children.")
      .Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
      .Doc("Canvas units before the first child.")
      .Field("paddingRight", &HorizontalLayoutGroup::paddingRight)
      .Doc("Canvas units after the last child (counts with fitWidth).")
      .Field("fitWidth", &HorizontalLayoutGroup::fitWidth)
      .Doc("Whether the rectangle grows or shrinks to fit the row.")
      .Method("Layout", &HorizontalLayoutGroup::Layout)
      .Doc("Lays the row out now instead of at the end of the frame.");
}
