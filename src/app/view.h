#pragma once
// Base of components that receive facade messages; hearing one does nothing by default.
#include "app/base.h"
#include "app/i_view.h"

namespace vuz {

class View : public Base, public IView {
 public:
  void OnMessage(IMessage& message) override;
};

}  // namespace vuz
