#pragma once
// The tips manager (registered as "TipsManager"): shows toast tips, copied from the tips
// root's "TipItem" template, that pop open, rise, fade and remove themselves (2.2 s).
#include <string>

#include "app/manager.h"

namespace vuz {

class TipsManager : public Manager {
 public:
  // Logs an error naming the missing piece, and shows nothing, when the scene lacks the tips
  // root, "TipItem", its "Text", or their components.
  void ShowTips(const std::string& txt);
};

}  // namespace vuz
