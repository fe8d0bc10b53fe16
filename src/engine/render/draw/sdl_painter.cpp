/*
 * Draws rectangles, quads and triangle meshes through an SDL renderer and caches the textures they
 * use. Callers get a texture from TextureOf or TextOf, which upload on first use and stamp the
 * entry with the current frame, then pass it to a draw call. EndFrame drops the entries that went
 * unstamped and advances the frame number, so it has to run once per frame, after the drawing.
 * Upright quads take the rectangle path, while others become two triangles for DrawTriangles.
 */
#include "engine/render/draw/sdl_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/texture_2d.h"
#include "engine/log/log.h"

namespace engine {
namespace {

SDL_Texture* Native(const PaintTexture* t) {
  return t ? static_cast<SDL_Texture*>(t->native) : nullptr;
}

std::string TextKey(const TextRun& run) {
  // The text comes last, so slashes inside it cannot make two different runs share a key: "a/b" at
  // size 24 and wrap 300 gives "24/300/a/b".
  return std::to_string(run.pixelSize) + "/" + std::to_string(run.wrapWidth) + "/" + run.text;
}

bool AllOpaque(int width, int height, const void* rgba, int pitch) {
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by pitch, which may be larger than width * 4 when a surface pads its rows.
    const uint8_t* row = static_cast<const uint8_t*>(rgba) + ptrdiff_t(y) * pitch;
    for (int x = 0; x < width; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return true;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  BlendFills(true);
}

void SdlPainter::BlendFills(bool blend) {
  // Skips the SDL call when the mode is already set. This holds only while the renderer's draw
  // blend mode is changed through this method alone.
  if (fillBlend_ == int(blend)) return;
  fillBlend_ = int(blend);
  SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

// The renderer must still exist here, since the cached textures belong to it.
SdlPainter::~SdlPainter() {
  for (auto& [k, e] : images_) Release(e);
  for (auto& [k, e] : texts_) Release(e);
}

int SdlPainter::OutputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlPainter::OutputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlPainter::Clear(Color c) {
  SDL_SetRenderDrawColor(renderer_, ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlPainter::FillRect(Rect r, Color c) {
  uint8_t a = ChannelByte(c.a);
  BlendFills(a != 255);
  SDL_SetRenderDrawColor(renderer_, ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), a);
  SDL_FRect fr{r.x, r.y, r.width, r.height};
  SDL_RenderFillRectF(renderer_, &fr);
}

void SdlPainter::DrawQuad(const PaintTexture* texture, const Vec2 (&q)[4], Color c) {
  if (c.a <= 0) return;
  const float eps = 0.01f;
  // Corners run top left, top right, bottom right, bottom left. The last two tests turn away
  // mirrored quads: with q[0].x = 100 and q[1].x = 50 the width would be -50, whereas the triangle
  // path draws the image flipped.
  bool aligned = std::fabs(q[0].y - q[1].y) < eps && std::fabs(q[2].y - q[3].y) < eps &&
                 std::fabs(q[0].x - q[3].x) < eps && std::fabs(q[1].x - q[2].x) < eps &&
                 q[1].x > q[0].x && q[3].y > q[0].y;
  if (aligned) {
    SDL_FRect dst{q[0].x, q[0].y, q[1].x - q[0].x, q[3].y - q[0].y};
    if (!texture) {
      FillRect({dst.x, dst.y, dst.w, dst.h}, c);
      return;
    }
    SDL_Texture* t = Native(texture);
    uint8_t a = ChannelByte(c.a);
    // Tint, alpha and blend mode stay on the texture between draws, and a cached texture may be
    // drawn many times, so they are set again each time.
    SDL_SetTextureColorMod(t, ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b));
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t,
                            texture->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    return;
  }
  PaintVertex v[4];
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    v[i] = {q[i].x,           q[i].y,           ChannelByte(c.r), ChannelByte(c.g),
            ChannelByte(c.b), ChannelByte(c.a), uv[i][0],         uv[i][1]};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, v, idx);
}

void SdlPainter::DrawTriangles(const PaintTexture* texture, std::span<const PaintVertex> vertices,
                               std::span<const int> indices) {
  if (vertices.empty()) return;
  std::vector<SDL_Vertex> sv(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const PaintVertex& p = vertices[i];
    sv[i] = {{p.x, p.y}, {p.r, p.g, p.b, p.a}, {p.u, p.v}};
  }
  SDL_Texture* t = Native(texture);
  if (t) {
    // Colour comes from the vertices here, so the tint a previous DrawQuad left is put back to
    // neutral; its blend mode may have been left at none as well.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  } else {
    BlendFills(true);
  }
  // Without indices SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometry(renderer_, t, sv.data(), int(sv.size()),
                     indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

SdlPainter::Entry SdlPainter::Upload(int width, int height, const void* rgba, int pitch) {
  Entry e;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    Log::Warning(std::string("cannot make a texture: ") + SDL_GetError());
    // The empty entry has a null native texture, which TextureOf and TextOf report as nullptr.
    return e;
  }
  SDL_UpdateTexture(t, nullptr, rgba, pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Opacity is worked out once at upload, so that DrawQuad can choose copying without scanning
  // pixels.
  e.texture = {width, height, t, AllOpaque(width, height, rgba, pitch)};
  return e;
}

void SdlPainter::Release(Entry& e) {
  if (e.texture.native) SDL_DestroyTexture(static_cast<SDL_Texture*>(e.texture.native));
  e.texture.native = nullptr;
}

const PaintTexture* SdlPainter::TextureOf(const Texture2D& texture) {
  uint64_t key = Key(texture.Id());
  auto it = images_.find(key);
  if (it == images_.end()) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    it = images_
             .emplace(key, Upload(texture.Width(), texture.Height(), texture.Pixels().data(),
                                  texture.Width() * 4))
             .first;
  }
  // The stamp keeps the entry through this frame's sweep. The returned pointer stays valid until
  // the entry is erased, as growth of an unordered_map does not move its elements.
  it->second.usedFrame = frame_;
  return it->second.texture.native ? &it->second.texture : nullptr;
}

const PaintTexture* SdlPainter::TextOf(const TextRun& run) {
  std::string key = TextKey(run);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Entry e;
    if (SDL_Surface* s = fonts_.Render(run)) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        e = Upload(rgba->w, rgba->h, rgba->pixels, rgba->pitch);
        SDL_FreeSurface(rgba);
      }
    }
    // A failed run is stored too, so it is not rendered and logged again on every frame that asks
    // for it.
    it = texts_.emplace(std::move(key), e).first;
  }
  it->second.usedFrame = frame_;
  return it->second.texture.native ? &it->second.texture : nullptr;
}

void SdlPainter::EndFrame() {
  // A texture unused for a whole frame goes: its asset or its text is gone or changed.
  auto sweep = [this](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      // An entry last used in frame 7 survives the sweep that ends frame 7 and goes in the one
      // ending frame 8 if nothing asked for it.
      if (it->second.usedFrame < frame_) {
        Release(it->second);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(images_);
  sweep(texts_);
  // Advanced after both sweeps, so that they compare against the frame just drawn.
  ++frame_;
}

}  // namespace engine
