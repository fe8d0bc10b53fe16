#include "engine/ui/sprite.h"

#include <map>
#include <memory>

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

}  // namespace engine
