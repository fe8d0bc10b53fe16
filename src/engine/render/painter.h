#pragma once
// What the frame renderer draws with: textured, coloured triangles and rasterised texts, in
// output pixels. The SDL implementation lives in render/draw/; nothing else includes SDL.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace engine {

class Texture2D;

struct PaintVertex {
  float x = 0, y = 0;  // output pixels, y down
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

// A texture the painter holds (an image's pixels or a rasterised text), white where the
// vertex colour should show through unchanged.
struct PaintTexture {
  int width = 0, height = 0;
  void* native = nullptr;
  bool opaque = false;  // every pixel's alpha is 1: drawn at alpha 1 it needs no blending
};

// A text as rasterised: the font is chosen by the painter (a CJK face when a character is
// missing from the Latin one).
struct TextRun {
  std::string text;
  int pixelSize = 14;
  int wrapWidth = 0;  // pixels; 0 for one line
  bool operator==(const TextRun&) const = default;
};

class Painter {
 public:
  virtual ~Painter() = default;
  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;

  virtual void Clear(Color color) = 0;
  // Fills the rectangle of output pixels with a colour (letterbox bars, backgrounds).
  virtual void FillRect(Rect rect, Color color) = 0;
  // A quad by its corners (top left, top right, bottom right, bottom left), the texture's
  // whole area mapped onto it, tinted by `color`; a null texture draws plain colour.
  virtual void DrawQuad(const PaintTexture* texture, const Vec2 (&corners)[4], Color color) = 0;
  // Triangles by index; a null texture draws plain colour.
  virtual void DrawTriangles(const PaintTexture* texture, std::span<const PaintVertex> vertices,
                             std::span<const int> indices) = 0;
  // The image's pixels uploaded once per live texture asset.
  virtual const PaintTexture* TextureOf(const Texture2D& texture) = 0;
  // The text rasterised in white, cached while it keeps being drawn; nullptr for an empty text
  // or when no font could be loaded (one log line).
  virtual const PaintTexture* TextOf(const TextRun& run) = 0;
  // Drops cached textures and texts not used since the last call.
  virtual void EndFrame() = 0;
};

}  // namespace engine
