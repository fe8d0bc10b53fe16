#pragma once
// A list of click listeners, run in the order they were added.
#include <cstddef>
#include <functional>
#include <memory>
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
  // A listener that destroys the event's owner ends the invocation.
  void Invoke();
  size_t Count() const { return listeners_.size(); }

 private:
  // Lives exactly as long as this event (a copy gets its own): a listener may destroy the
  // button, and the invocation must notice before it reads the listeners again.
  struct Life {
    std::shared_ptr<char> token = std::make_shared<char>();
    Life() = default;
    Life(const Life&) : Life() {}
    Life& operator=(const Life&) { return *this; }
  };
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
  Life life_;
};

}  // namespace engine
