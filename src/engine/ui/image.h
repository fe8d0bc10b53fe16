#pragma once
// A coloured, optionally textured rectangle of the UI. The sprite is a built-in resource
// path (as scene files give it) or a sprite asset; an override sprite, when set, is drawn
// instead.
#include <string>

#include "engine/core/weak_ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  std::string sprite;  // built-in resource path of the texture, empty for a plain rectangle
  Type type = Type::Simple;

  // The sprite asset: the one set, else the one the path names (loaded on first use).
  Sprite* GetSprite();
  void SetSprite(Sprite* s);
  Sprite* GetOverrideSprite() const { return overrideSprite_.Get(); }
  void SetOverrideSprite(Sprite* s);
  // What is drawn: the override sprite if set, else the sprite.
  Sprite* ActiveSprite();

 protected:
  // Simple: 4 vertices; sliced and tiled: a 4 x 4 grid, bottom row first.
  void OnPopulateMesh(std::vector<UIVertex>& vertices) override;

 private:
  WeakRef<Sprite> sprite_;
  WeakRef<Sprite> overrideSprite_;
  std::string loadedPath_;
};

}  // namespace engine
