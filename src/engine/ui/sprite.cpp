#include "engine/ui/sprite.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/texture_2d.h"

namespace engine {

Sprite::Sprite(std::string name, std::string path, Texture2D* texture)
    : Asset(std::move(name), AssetClass::Texture), path_(std::move(path)), texture_(texture) {}

Sprite* Sprite::Load(const std::string& path) {
  // Kept for the process, as the built-in resources are; a sprite whose texture went with an
  // earlier root is made again.
  static auto* cache = new std::map<std::string, std::unique_ptr<Sprite>>();
  auto* tex = Resources::Load<Texture2D>(path, AssetClass::Texture);
  if (!tex) return nullptr;
  auto& slot = (*cache)[Resources::Root() + "\n" + path];
  if (!slot || slot->Texture() != tex) slot = std::make_unique<Sprite>(tex->Name(), path, tex);
  return slot.get();
}

Sprite* Sprite::ForTexture(Texture2D& texture) {
  static auto* made = new std::vector<std::unique_ptr<Sprite>>();
  // Sprites whose texture is gone go on the next call.
  std::erase_if(*made, [](const auto& s) { return !s->Texture(); });
  for (const auto& s : *made)
    if (s->Texture() == &texture) return s.get();
  made->push_back(std::make_unique<Sprite>(texture.Name(), std::string(), &texture));
  return made->back().get();
}

}  // namespace engine
