#pragma once
// Painter on an SDL_Renderer (a window's or a software surface's). Axis-aligned quads go
// through SDL's rectangle calls, which every backend draws exactly; turned quads and meshes
// through geometry drawing. Opaque colour, and opaque textures at alpha 1, are copied instead
// of blended.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/draw/sdl_fonts.h"
#include "engine/render/painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlPainter : public Painter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer);
  ~SdlPainter() override;

  int OutputWidth() const override;
  int OutputHeight() const override;
  void Clear(Color color) override;
  void FillRect(Rect rect, Color color) override;
  void DrawQuad(const PaintTexture* texture, const Vec2 (&corners)[4], Color color) override;
  void DrawTriangles(const PaintTexture* texture, std::span<const PaintVertex> vertices,
                     std::span<const int> indices) override;
  const PaintTexture* TextureOf(const Texture2D& texture) override;
  const PaintTexture* TextOf(const TextRun& run) override;
  void EndFrame() override;

  size_t CachedTexts() const { return texts_.size(); }

 private:
  struct Entry {
    PaintTexture texture;
    uint64_t usedFrame = 0;
  };
  static uint64_t Key(ObjectId id) { return (uint64_t(id.slot) << 32) | id.generation; }
  Entry Upload(int width, int height, const void* rgba, int pitch);
  // Plain colour is blended only when it is not opaque: the software renderer's blend is a
  // multiply per pixel, and copying gives the same pixels.
  void BlendFills(bool blend);
  void Release(Entry& e);

  SDL_Renderer* renderer_;
  SdlFonts fonts_;
  std::unordered_map<uint64_t, Entry> images_;
  std::unordered_map<std::string, Entry> texts_;
  uint64_t frame_ = 1;
  int fillBlend_ = -1;  // the renderer's draw blend mode as last set; -1 before the first
};

}  // namespace engine
