// One frame of a busy level at the default window size (540 x 960): 500 bullet sprites and
// 100 blocks with their hit-point texts, 200 running tweens (the blocks' colours, half the
// bullets' moves) and four particle systems, advanced by the engine's frame and drawn by its
// frame renderer, beside raw SDL drawing the same textured rectangles, the same (already
// rasterised) texts and as many particle quads on the same kind of surface.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/png_image.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/loop/engine.h"
#include "engine/profile/frame_profile.h"
#include "engine/profile/object_census.h"
#include "engine/profile/profile_window.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

constexpr int kBullets = 500, kBlocks = 100, kWidth = 540, kHeight = 960;
// Four systems of 60 particles a second living one second: about 240 particles at any time.
constexpr int kParticleSystems = 4, kParticlesPerSecond = 60, kParticles = 240;

// Where the i-th bullet and block sit, in game units from the screen's centre.
engine::Vec2 BulletAt(int i) {
  // The remainders scatter the bullets repeatably over x -500 to 499 and y -850 to 849: i = 30
  // gives 110 - 500 = -390 and 1590 - 850 = 740.
  return {float((i * 37) % 1000) - 500, float((i * 53) % 1700) - 850};
}
engine::Vec2 BlockAt(int i) {
  // Eight blocks to a row, rows going upwards; the 130 step leaves 10 units between blocks 120
  // wide. i = 9 is column 1, row 1: (-325, -170).
  return {float(i % 8) * 130 - 455, float(i / 8) * 130 - 300};
}
std::string BlockText(int i) {
  // Values run from 1 to 999 and differ for all the blocks, so no two labels share a text; i = 1
  // gives 1 + 926 = 927.
  return std::to_string(1 + (i * 7919) % 999);
}

std::string SpriteFolder() {
  static std::string dir = [] {
    std::string d = std::string(VUZ_BINARY_DIR) + "/bench-render-sprites";
    std::vector<uint8_t> white(16 * 16 * 4, 255);
    std::string error;
    std::filesystem::create_directories(d);
    engine::WritePngFile(d + "/dot.png", white, 16, 16, &error);
    return d;
  }();
  return dir;
}

struct BusyLevel {
  BusyLevel() {
    engine::Resources::SetRoot(SpriteFolder());
    auto* canvas = engine::SceneObject::Create("Canvas", true);
    canvas->AddComponent<engine::Canvas>();
    auto add = [&](const std::string& name, engine::Vec2 at, engine::Vec2 size) {
      auto* o = engine::SceneObject::Create(name, true);
      o->GetTransform().SetParent(&canvas->GetTransform(), false);
      o->GetUiTransform()->SetSizeDelta(size);
      o->GetTransform().SetLocalPosition({at.x, at.y, 0});
      return o;
    };
    for (int i = 0; i < kBlocks; ++i) {
      auto* block = add("Block", BlockAt(i), {120, 120});
      auto* image = block->AddComponent<engine::Image>();
      image->sprite = "dot";
      image->color = {0.9f, 0.3f, 0.3f, 1};
      auto* label = engine::SceneObject::Create("Text", true);
      label->GetTransform().SetParent(&block->GetTransform(), false);
      label->GetUiTransform()->SetSizeDelta({120, 60});
      label->AddComponent<engine::Text>()->text = BlockText(i);
      label->GetComponent<engine::Text>()->fontSize = 40;
    }
    for (int i = 0; i < kBullets; ++i)
      add("Bullet", BulletAt(i), {24, 24})->AddComponent<engine::Image>()->sprite = "dot";
    // 200 tweens that outlast the run: every block's colour and every fifth bullet's move.
    int bullet = 0;
    for (auto& child : canvas->Children()) {
      if (child->Name() == "Block")
        engine::Tweens::Colour(*child->GetComponent<engine::Image>(), {0.3f, 0.3f, 0.9f, 1}, 1e6f);
      else if (bullet++ % 5 == 0)
        engine::Tweens::LocalMove(child->GetTransform(), {0, 0, 0}, 1e6f);
    }
    auto* camera = engine::SceneObject::Create("Camera", true);
    camera->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    for (int i = 0; i < kParticleSystems; ++i) {
      auto* fx = engine::SceneObject::Create("Sparks", true);
      fx->GetTransform().SetPosition({float(i) * 200 - 300, 300, 0});
      auto* ps = fx->AddComponent<engine::ParticleSystem>();
      ps->loop = true;
      ps->burstCount = 0;
      ps->rateOverTime = float(kParticlesPerSecond);
      ps->startLifetime = 1;
      ps->Stop(true);
      ps->Play();
    }
    for (int i = 0; i < 90; ++i) eng.RunFrame();  // the particles reach their steady count
    std::string error;
    display = engine::OpenOffscreenDisplay(kWidth, kHeight, &error);
  }
  int Particles() const {
    int n = 0;
    for (auto& root : engine::Engine::Current().GetScene().Roots())
      if (auto* ps = root->GetComponent<engine::ParticleSystem>()) n += ps->ParticleCount();
    return n;
  }
  ~BusyLevel() { engine::Resources::SetRoot(""); }
  engine::Engine eng;
  std::unique_ptr<engine::Display> display;
  engine::FrameRenderer renderer;
};

void RunBusyFrame(BusyLevel& level) {
  level.eng.RunFrame();
  level.renderer.Draw(level.display->GetPainter(), 1080, 1920);
  level.display->Present();
}

void BM_EngineFrame(benchmark::State& state) {
  BusyLevel level;
  if (!level.display) return state.SkipWithError("no software surface");
  for (auto _ : state) RunBusyFrame(level);
  state.counters["particles"] = level.Particles();
  state.SetItemsProcessed(state.iterations() * (kBullets + 2 * kBlocks + kParticles));
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the frame profile on, as `--profile` runs it: every phase timed, the
// frames summed up, and once a second (60 frames) the summary and the census of live objects.
void BM_EngineFrameProfiled(benchmark::State& state) {
  BusyLevel level;
  if (!level.display) return state.SkipWithError("no software surface");
  engine::FrameProfile profile;
  engine::ProfileWindow window;
  size_t summaries = 0;
  profile.AddSink([&](const engine::FrameTimes& f) {
    window.Add(f);
    if (window.Frames() == 60) {
      summaries += window.TakeSummary().size() + engine::ObjectCensus::Take().size();
    }
  });
  level.eng.SetProfile(&profile);
  for (auto _ : state) {
    profile.BeginFrame(0);
    RunBusyFrame(level);
    profile.EndPhase(engine::FramePhase::Present);
    profile.EndFrame();
  }
  level.eng.SetProfile(nullptr);
  benchmark::DoNotOptimize(summaries);
  state.SetItemsProcessed(state.iterations() * (kBullets + 2 * kBlocks + kParticles));
}
BENCHMARK(BM_EngineFrameProfiled)->Unit(benchmark::kMicrosecond);

void BM_RawSdlFrame(benchmark::State& state) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  TTF_Init();
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
  if (!r || !font) return state.SkipWithError("no software surface or font");
  std::vector<uint8_t> white(16 * 16 * 4, 255);
  SDL_Texture* dot = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 16, 16);
  SDL_UpdateTexture(dot, nullptr, white.data(), 64);
  SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Texture*> texts;
  for (int i = 0; i < kBlocks; ++i) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, BlockText(i).c_str(), {255, 255, 255, 255});
    texts.push_back(SDL_CreateTextureFromSurface(r, s));
    SDL_FreeSurface(s);
  }
  auto place = [](engine::Vec2 at, float w, float h) {
    return SDL_FRect{(at.x + 540 - w / 2) / 2, (960 - at.y - h / 2) / 2, w / 2, h / 2};
  };
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // The dot is opaque: a careful raw program copies it where it is drawn at full alpha.
    SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_NONE);
    for (int i = 0; i < kBlocks; ++i) {
      SDL_FRect d = place(BlockAt(i), 120, 120);
      SDL_SetTextureColorMod(dot, 230, 77, 77);
      SDL_RenderCopyF(r, dot, nullptr, &d);
      int tw = 0, th = 0;
      SDL_QueryTexture(texts[i], nullptr, nullptr, &tw, &th);
      SDL_FRect t = place(BlockAt(i), float(tw * 2), float(th * 2));
      SDL_RenderCopyF(r, texts[i], nullptr, &t);
    }
    SDL_SetTextureColorMod(dot, 255, 255, 255);
    for (int i = 0; i < kBullets; ++i) {
      SDL_FRect d = place(BulletAt(i), 24, 24);
      SDL_RenderCopyF(r, dot, nullptr, &d);
    }
    SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < kParticles; ++i) {
      SDL_FRect d = place(
          {float(i % kParticleSystems) * 200 - 300 + float(i % 17) * 9, 300 + float(i % 13) * 11},
          12, 12);
      SDL_RenderCopyF(r, dot, nullptr, &d);
    }
    SDL_RenderFlush(r);
  }
  state.SetItemsProcessed(state.iterations() * (kBullets + 2 * kBlocks + kParticles));
  for (auto* t : texts) SDL_DestroyTexture(t);
  SDL_DestroyTexture(dot);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
