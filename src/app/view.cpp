/*
 * Takes the view out of the controller before the Base and IView parts are destroyed; ~IView then
 * repeats the call.
 */
#include "app/view.h"

#include "app/controller.h"
#include "engine/core/component_registry.h"

namespace vuz {

View::~View() {
  Controller::ForgetView(this);
}

void View::OnMessage(IMessage& /*message*/) {}

VUZ_REGISTER_COMPONENT(View, Base) {}

}  // namespace vuz
