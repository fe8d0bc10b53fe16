/*
 * Registers the text label's string and font size as fields.
 */
#include "engine/ui/text.h"

#include "engine/core/component_registry.h"

namespace engine {

VUZ_REGISTER_COMPONENT(Text, Graphic) {
  c.Field("text", &Text::text).Field("fontSize", &Text::fontSize);
}

}  // namespace engine
