// The frame loop's own cost: callbacks of 10,000 components and resumes of 10,000 waiting
// routines, each beside the bare C++ it stands on (virtual calls, coroutine resumes).
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/routine/routine.h"
#include "raw_counter.h"

namespace {

constexpr int kCount = 10'000;

class QuietComponent : public engine::Component {};

class CountingComponent : public engine::Component {
 public:
  void Update() override { benchmark::DoNotOptimize(++frames); }
  int frames = 0;
};
// A headless engine with kCount objects, each with one component of type C.
template <class C>
struct Populated {
  Populated() {
    engine::Time::SetFixedDeltaTime(1000);  // the frame callbacks alone, no physics steps
    for (int i = 0; i < kCount; ++i) engine::SceneObject::Create("o")->AddComponent<C>();
    eng.RunFrame();  // starts
  }
  engine::Engine eng;
};

void BM_FrameQuietComponents(benchmark::State& state) {
  Populated<QuietComponent> p;
  for (auto _ : state) p.eng.RunFrame();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameQuietComponents);

void BM_FrameUpdatingComponents(benchmark::State& state) {
  Populated<CountingComponent> p;
  for (auto _ : state) p.eng.RunFrame();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameUpdatingComponents);

void BM_RawVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<RawBase>> objects;
  for (int i = 0; i < kCount; ++i) objects.push_back(MakeRawCounter());
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RawVirtualCalls);

engine::Routine EveryFrame() {
  for (;;) co_await engine::NextFrame();
}

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  engine::Engine eng;
  engine::Time::SetFixedDeltaTime(1000);
  auto* owner = engine::SceneObject::Create("owner")->AddComponent<QuietComponent>();
  for (int i = 0; i < kCount; ++i) owner->StartRoutine(EveryFrame());
  eng.RunFrame();
  for (auto _ : state) eng.RunFrame();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResumeWaitingRoutines);

// The least a coroutine can be: suspends at every step, nothing scheduled.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> h;
};

Bare BareLoop(int& n) {
  for (;;) {
    benchmark::DoNotOptimize(++n);
    co_await std::suspend_always{};
  }
}

void BM_RawCoroutineResumes(benchmark::State& state) {
  int n = 0;
  std::vector<std::coroutine_handle<>> handles;
  for (int i = 0; i < kCount; ++i) handles.push_back(BareLoop(n).h);
  for (auto h : handles) h.resume();
  for (auto _ : state)
    for (auto h : handles) h.resume();
  for (auto h : handles) h.destroy();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RawCoroutineResumes);

// Destroying N root objects in one frame (each with one component), against freeing N heap
// objects of a vector in the same order. Equal times per object at 10,000 and 100,000 show
// that the end-of-frame destruction is linear.
void BM_DestroyInOneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  engine::Time::SetFixedDeltaTime(1000);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < n; ++i) {
      objects.push_back(engine::SceneObject::Create("o"));
      objects.back()->AddComponent<QuietComponent>();
    }
    eng.RunFrame();
    state.ResumeTiming();
    for (engine::SceneObject* go : objects) engine::Destroy(go);
    eng.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyInOneFrame)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

struct RawObject {
  virtual ~RawObject() = default;
  std::vector<std::unique_ptr<RawBase>> parts;
};

void BM_RawFreeObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<RawObject>> objects;
    for (int i = 0; i < n; ++i) {
      objects.push_back(std::make_unique<RawObject>());
      objects.back()->parts.push_back(MakeRawCounter());
    }
    state.ResumeTiming();
    objects.clear();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawFreeObjects)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
