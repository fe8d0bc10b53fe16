#pragma once
// The asset bundle manager (registered as "ResourceManager").
#include "app/manager.h"

namespace vuz {

class ResourceManager : public Manager {};

}  // namespace vuz
