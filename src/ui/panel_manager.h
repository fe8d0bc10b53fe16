#pragma once
// The panel manager (registered as "PanelManager"); opens panels made from bundle templates.
#include "app/manager.h"

namespace vuz {

class PanelManager : public Manager {};

}  // namespace vuz
