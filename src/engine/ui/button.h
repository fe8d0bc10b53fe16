#pragma once
// A clickable UI element. Listeners are added at run time and can be removed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ClickEvent {
 public:
  using Listener = std::function<void()>;
  int AddListener(Listener l);
  void RemoveListener(int id);
  void RemoveAllListeners();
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

class Button : public Component {
 public:
  ClickEvent& OnClick() { return onClick_; }
  // A click as the pointer system delivers it: nothing while disabled or inactive.
  void Click();
  bool interactable = true;

 private:
  ClickEvent onClick_;
};

}  // namespace engine
