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
  std::weak_ptr<char> alive = life_.token;
  // Not a structured binding: clang 14 (the fuzz build) cannot capture one in a lambda.
  for (auto& entry : copy) {
    if (alive.expired()) return;
    const auto id = entry.first;
    bool still =
        std::any_of(listeners_.begin(), listeners_.end(), [&](auto& p) { return p.first == id; });
    if (still && entry.second) entry.second();
  }
}

}  // namespace engine
