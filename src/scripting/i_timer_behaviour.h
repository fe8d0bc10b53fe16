#pragma once
// A receiver of the timer manager's ticks.
namespace vuz {

class ITimerBehaviour {
 public:
  virtual ~ITimerBehaviour() = default;
  virtual void TimerUpdate() = 0;
};

}  // namespace vuz
