/*
 * Chooses the sprite to draw and shapes the mesh to the image type. Sprites are held weakly and
 * checked at each call, so a path written straight to the field is picked up by the next
 * GetSprite.
 */
#include "engine/ui/image.h"

#include "engine/core/component_registry.h"

namespace engine {

Sprite* Image::GetSprite() {
  if (Sprite* s = sprite_.Get(); s && s->Path() == sprite) return s;
  if (sprite.empty()) return nullptr;
  // Keeps a path that gave no sprite from being loaded again at every call.
  if (loadedPath_ == sprite && !sprite_) return nullptr;  // tried already
  loadedPath_ = sprite;
  sprite_ = Sprite::Load(sprite);
  return sprite_.Get();
}

void Image::SetSprite(Sprite* s) {
  sprite_ = s;
  sprite = s ? s->Path() : std::string();
  loadedPath_ = sprite;
  SetAllDirty();
}

void Image::SetOverrideSprite(Sprite* s) {
  overrideSprite_ = s;
  SetAllDirty();
}

Sprite* Image::ActiveSprite() {
  if (Sprite* o = overrideSprite_.Get()) return o;
  return GetSprite();
}

void Image::OnPopulateMesh(std::vector<UIVertex>& vertices) {
  Graphic::OnPopulateMesh(vertices);
  if (type == Type::Simple || type == Type::Filled || vertices.size() != 4) return;
  // A grid with its borders at the corners: a sprite without borders draws like a quad.
  Vec3 bl = vertices[0].position, tr = vertices[2].position;
  Color c = vertices[0].color;
  vertices.clear();
  // The doubled coordinates leave the outer cells without area: from -50 to 50 the columns stand
  // at -50, -50, 50 and 50, and vertices 5, 6, 9 and 10 bound the one visible cell.
  float xs[4] = {bl.x, bl.x, tr.x, tr.x}, ys[4] = {bl.y, bl.y, tr.y, tr.y};
  float us[4] = {0, 0, 1, 1};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      vertices.push_back({{xs[col], ys[row], 0}, c, {us[col], us[row]}});
}

VUZ_REGISTER_COMPONENT(Image, Graphic) {
  c.Field("sprite", &Image::sprite).Field("type", &Image::type);
}

}  // namespace engine
