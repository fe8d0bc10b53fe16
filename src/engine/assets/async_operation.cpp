#include "engine/assets/async_operation.h"

#include "engine/loop/engine.h"

namespace engine::detail {

namespace {
// The queue is drained early in the frame, so work posted before that point of the same frame
// (say from a physics step) is put back once more; it never completes on its frame of call.
void PostAfter(Engine* engine, int64_t frame, std::function<void()> work) {
  engine->Queue().Post([engine, frame, work = std::move(work)]() mutable {
    if (engine->GetTime().frameCount == frame)
      PostAfter(engine, frame, std::move(work));
    else
      work();
  });
}
}  // namespace

void RunOnLaterFrame(std::function<void()> work) {
  if (!Engine::HasCurrent()) {
    work();
    return;
  }
  Engine& e = Engine::Current();
  PostAfter(&e, e.GetTime().frameCount, std::move(work));
}

}  // namespace engine::detail
