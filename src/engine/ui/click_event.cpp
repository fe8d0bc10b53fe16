#include "engine/ui/click_event.h"

#include <algorithm>

namespace engine {

int ClickEvent::AddListener(Listener l) {
  listeners_.emplace_back(next_, std::move(l));
  return next_++;
}

void ClickEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void ClickEvent::RemoveAllListeners() {
  listeners_.clear();
}

void ClickEvent::Invoke() {
  auto copy = listeners_;
  for (auto& [id, l] : copy) {
    bool still =
        std::any_of(listeners_.begin(), listeners_.end(), [&](auto& p) { return p.first == id; });
    if (still && l) l();
  }
}

}  // namespace engine
