// Views heard on background threads: a view that goes away waits for a delivery still
// running in it on another thread, and one that destroys itself while hearing does not wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/app_facade.h"
#include "app/controller.h"
#include "app/i_view.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;

// Follows the views' rule: leaves the controller before its own members go.
struct SlowView : IView {
  std::atomic<bool> entered{false}, left{false};
  bool* leftBeforeDestroyed = nullptr;  // set by the destructor, once the view has left
  bool destroySelf = false;
  ~SlowView() override {
    Controller::ForgetView(this);
    if (leftBeforeDestroyed) *leftBeforeDestroyed = left;
  }
  void OnMessage(IMessage&) override {
    entered = true;
    if (destroySelf) {
      delete this;
      return;
    }
    std::this_thread::sleep_for(100ms);
    left = true;
  }
};

TEST(ControllerViews, ForgettingAViewWaitsForItsDeliveryOnAnotherThread) {
  auto* view = new SlowView;
  Controller::Instance().RegisterViewCommand(view, {"Test.Slow"});
  // The message goes out on a background thread, as a download's progress does.
  std::thread sender([] { AppFacade::Instance().SendMessageCommand("Test.Slow"); });
  while (!view->entered) std::this_thread::sleep_for(1ms);
  bool leftBeforeDestroyed = false;
  view->leftBeforeDestroyed = &leftBeforeDestroyed;
  delete view;
  sender.join();
  EXPECT_TRUE(leftBeforeDestroyed);
}

TEST(ControllerViews, AViewMayDestroyItselfWhileHearing) {
  auto* view = new SlowView;
  view->destroySelf = true;
  Controller::Instance().RegisterViewCommand(view, {"Test.SelfDestroy"});
  std::thread sender([] { AppFacade::Instance().SendMessageCommand("Test.SelfDestroy"); });
  sender.join();  // would hang if the view waited for its own delivery
  AppFacade::Instance().SendMessageCommand("Test.SelfDestroy");  // reaches no one
}

}  // namespace
}  // namespace vuz
