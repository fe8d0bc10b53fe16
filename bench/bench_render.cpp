// One frame of a busy level drawn to the software surface at the default window size
// (540 x 960): 500 bullet sprites and 100 blocks with their hit-point texts, through the
// engine's frame renderer, beside raw SDL drawing the same textured rectangles and the same
// (already rasterised) texts on the same kind of surface.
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
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

constexpr int kBullets = 500, kBlocks = 100, kWidth = 540, kHeight = 960;

// Where the i-th bullet and block sit, in game units from the screen's centre.
engine::Vec2 BulletAt(int i) {
  return {float((i * 37) % 1000) - 500, float((i * 53) % 1700) - 850};
}
engine::Vec2 BlockAt(int i) {
  return {float(i % 8) * 130 - 455, float(i / 8) * 130 - 300};
}
std::string BlockText(int i) {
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
    std::string error;
    display = engine::OpenOffscreenDisplay(kWidth, kHeight, &error);
  }
  ~BusyLevel() { engine::Resources::SetRoot(""); }
  engine::Engine eng;
  std::unique_ptr<engine::Display> display;
  engine::FrameRenderer renderer;
};

void BM_EngineFrame(benchmark::State& state) {
  BusyLevel level;
  if (!level.display) return state.SkipWithError("no software surface");
  for (auto _ : state) {
    level.renderer.Draw(level.display->GetPainter(), 1080, 1920);
    level.display->Present();
  }
  state.SetItemsProcessed(state.iterations() * (kBullets + 2 * kBlocks));
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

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
    SDL_RenderFlush(r);
  }
  state.SetItemsProcessed(state.iterations() * (kBullets + 2 * kBlocks));
  for (auto* t : texts) SDL_DestroyTexture(t);
  SDL_DestroyTexture(dot);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
