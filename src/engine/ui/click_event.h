#pragma once
// A list of click listeners, run in the order they were added.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class ClickEvent {
 public:
  using Listener = std::function<void()>;
  int AddListener(Listener l);
  void RemoveListener(int id);
  void RemoveAllListeners();
  // Listeners may remove themselves or others while it runs; removed ones are not called.
  void Invoke();
  size_t Count() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace engine
