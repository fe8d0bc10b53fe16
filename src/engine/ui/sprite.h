#pragma once
// A sprite: a texture to draw an image with, loaded from the built-in resources by path
// ("Texture/RO_lv0"). Sprites of one path are shared and kept while their texture is.
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/texture_2d.h"
#include "engine/core/weak_ref.h"

namespace engine {

class Sprite : public Asset {
 public:
  Sprite(std::string name, std::string path, Texture2D* texture);
  // The sprite of the built-in texture at `path`, or nullptr (with the resource's log line).
  static Sprite* Load(const std::string& path);
  // The sprite that draws `texture` whole (one per texture, kept while the texture lives),
  // for textures that come from bundles rather than from the built-in resources.
  static Sprite* ForTexture(Texture2D& texture);

  const std::string& Path() const { return path_; }
  Texture2D* Texture() const { return texture_.Get(); }

 private:
  std::string path_;
  WeakRef<Texture2D> texture_;
};

}  // namespace engine
