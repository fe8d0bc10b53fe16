#pragma once
// Base of components that receive facade messages; hearing one does nothing by default.
// Messages may arrive on background threads, so a view leaves the controller in its
// destructor, before its members go; a derived view with members of its own that OnMessage
// touches leaves in its own destructor.
#include "app/base.h"
#include "app/i_view.h"

namespace vuz {

class View : public Base, public IView {
 public:
  ~View() override;
  void OnMessage(IMessage& message) override;
};

}  // namespace vuz
