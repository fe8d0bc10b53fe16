// The UI's two per-frame costs against the least work they stand for: one pointer event
// (raycast over a canvas of 1,000 graphics, then delivery) against a loop over the same screen
// rectangles, and one frame of 200 running tweens against 200 eased interpolations inline.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/ui_draw_list.h"

namespace {

using engine::SceneObject;

constexpr int kGraphics = 1000;

// A 1080 x 1920 canvas covered by a 25 x 40 grid of 40 x 44 images, every tenth a button.
struct Canvas1000 {
  Canvas1000() {
    auto* canvas = SceneObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* es = SceneObject::Create("EventSystem");
    system = es->AddComponent<engine::EventSystem>();
    module = es->AddComponent<engine::StandaloneInputModule>();
    for (int i = 0; i < kGraphics; ++i) {
      float x = float(i % 25) * 43 + 20, y = float(i / 25) * 48 + 22;
      auto* go = SceneObject::Create("g", true);
      go->GetTransform().SetParent(&canvas->GetTransform(), false);
      go->GetUiTransform()->SetSizeDelta({40, 44});
      go->GetTransform().SetPosition({x - 540, y - 960, 0});
      go->AddComponent<engine::Image>();
      if (i % 10 == 0)
        go->AddComponent<engine::Button>()->OnClick().AddListener([this] { ++clicks; });
      rects.push_back({x - 20, y - 22, 40, 44});
    }
  }
  engine::Engine engine;
  engine::EventSystem* system = nullptr;
  engine::StandaloneInputModule* module = nullptr;
  std::vector<engine::Rect> rects;
  int clicks = 0;
};

// Points over the grid, one per iteration.
engine::Vec2 PointAt(int64_t i) {
  return {float((i * 37) % 1075), float((i * 53) % 1915)};
}

void BM_PointerEventOverCanvas(benchmark::State& state) {
  Canvas1000 c;
  int64_t i = 0;
  bool down = false;
  for (auto _ : state) {
    // Press and release in turn at one point: each iteration is one pointer event.
    engine::Vec2 p = PointAt(i / 2);
    down = !down;
    engine::Input::QueueSample({p, down, true, 0});
    engine::Input::BeginFrame();
    c.module->Process(*c.system);
    ++i;
  }
  benchmark::DoNotOptimize(c.clicks);
}
BENCHMARK(BM_PointerEventOverCanvas);

void BM_RawTopmostRectangle(benchmark::State& state) {
  Canvas1000 c;
  int64_t i = 0;
  for (auto _ : state) {
    engine::Vec2 p = PointAt(i / 2);
    int hit = -1;
    for (int k = int(c.rects.size()); k-- > 0;) {
      const engine::Rect& r = c.rects[size_t(k)];
      if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) {
        hit = k;
        break;
      }
    }
    benchmark::DoNotOptimize(hit);
    ++i;
  }
}
BENCHMARK(BM_RawTopmostRectangle);

}  // namespace

namespace {
void BM_Collect(benchmark::State& state) {
  Canvas1000 c;
  std::vector<engine::DrawItem> out;
  for (auto _ : state) {
    engine::UiDrawList::Collect(c.engine.GetScene(), out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Collect);
void BM_Raycast(benchmark::State& state) {
  Canvas1000 c;
  int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.system->Raycast(PointAt(i++)));
  }
}
BENCHMARK(BM_Raycast);
}  // namespace

namespace {

// One frame of 200 running tweens against the same 200 eased interpolations written inline.
constexpr int kTweens = 200;

void BM_TweenFrame200(benchmark::State& state) {
  engine::Engine e;
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < kTweens; ++i) {
    auto* go = SceneObject::Create("t");
    targets.push_back(&go->GetTransform());
  }
  auto restart = [&] {
    for (int i = 0; i < kTweens; ++i)
      engine::Tweens::LocalMove(*targets[size_t(i)], {float(i), 400, 0}, 1e6f);
  };
  restart();
  engine::TweenManager& tweens = engine::TweenManager::Current();
  for (auto _ : state) tweens.Advance(1.0 / 60);
  benchmark::DoNotOptimize(targets[0]->LocalPosition());
}
BENCHMARK(BM_TweenFrame200);

void BM_RawEasedInterpolations200(benchmark::State& state) {
  struct Raw {
    engine::Vec3 from, to, value;
    double elapsed = 0, duration = 1e6;
  };
  std::vector<Raw> raws(kTweens);
  for (int i = 0; i < kTweens; ++i) raws[size_t(i)].to = {float(i), 400, 0};
  for (auto _ : state) {
    for (Raw& r : raws) {
      r.elapsed += 1.0 / 60;
      float t = float(r.elapsed / r.duration);
      float k = t * (2 - t);  // out-quad
      r.value = r.from + (r.to - r.from) * k;
    }
    benchmark::DoNotOptimize(raws.data());
  }
}
BENCHMARK(BM_RawEasedInterpolations200);

}  // namespace
