#include "app/view.h"

#include "engine/core/component_registry.h"

namespace vuz {

void View::OnMessage(IMessage& /*message*/) {}

VUZ_REGISTER_COMPONENT(View, Base) {}

}  // namespace vuz
