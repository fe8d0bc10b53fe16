/*
 * Takes a view out of the controller at the last stage of its destruction, after the derived
 * destructors have run.
 */
#include "app/i_view.h"

#include "app/controller.h"

namespace vuz {

IView::~IView() {
  Controller::ForgetView(this);
}

}  // namespace vuz
