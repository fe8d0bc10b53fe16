#pragma once
// Ticks a list of timer entries at a fixed interval of game time (1 s from the component's
// start): every entry that is neither stopped nor marked for removal hears TimerUpdate.
#include <memory>
#include <vector>

#include "app/manager.h"
#include "scripting/timer_info.h"

namespace vuz {

class TimerManager : public Manager {
 public:
  float Interval() const { return interval; }
  // The stored value only: a running repetition keeps its period.
  void SetInterval(float value) { interval = value; }

  // One more repetition of Run: now-ish (the next frame), then every `value` seconds.
  void StartTimer(float value);
  void StopTimer();
  void AddTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
  void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
  // Clears the delete mark only: a stopped entry stays stopped.
  void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);
  // One tick. Throws std::logic_error at an entry without a live ITimerBehaviour target; the
  // entries after it are not ticked.
  void Run();

  void Start() override;
  const std::vector<std::shared_ptr<TimerInfo>>& Objects() const { return objects; }

 private:
  engine::Routine Repeat(float value);
  std::shared_ptr<TimerInfo>* Find(const std::shared_ptr<TimerInfo>& info);

  float interval = 0;
  std::vector<std::shared_ptr<TimerInfo>> objects;
};

}  // namespace vuz
