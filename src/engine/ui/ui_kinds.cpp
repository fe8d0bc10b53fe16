#include "engine/ui/ui_kinds.h"

#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {
enum Kind : unsigned char { kGraphic = 1, kCanvas = 2 };

unsigned char KindOf(Component* c) {
  auto compute = [c]() -> unsigned char {
    return (dynamic_cast<Graphic*>(c) ? kGraphic : 0) | (dynamic_cast<Canvas*>(c) ? kCanvas : 0);
  };
  const ComponentClass* cls = c->Class();
  if (!cls) return compute();  // unregistered classes (tests' own): asked each time
  // Classes are registered for the process and never go; the main thread alone walks the UI.
  // A scene uses a few dozen classes: a short list beats a hash here.
  static std::vector<std::pair<const ComponentClass*, unsigned char>> known;
  for (auto& [k, kind] : known)
    if (k == cls) return kind;
  known.emplace_back(cls, compute());
  return known.back().second;
}
}  // namespace

Graphic* UiKinds::AsGraphic(Component* c) {
  return KindOf(c) & kGraphic ? static_cast<Graphic*>(c) : nullptr;
}

Canvas* UiKinds::AsCanvas(Component* c) {
  return KindOf(c) & kCanvas ? static_cast<Canvas*>(c) : nullptr;
}

Canvas* UiKinds::CanvasOf(const SceneObject& go) {
  for (auto& c : go.Components())
    if (Canvas* canvas = AsCanvas(c.get())) return canvas;
  return nullptr;
}

}  // namespace engine
