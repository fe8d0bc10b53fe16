/*
 * Turns particles and trails into coloured triangles, interleaved with other drawing by sorting
 * order. Collect must come first in a frame: it builds the sorted list and rewinds a cursor that
 * DrawBelow and DrawRest share and only move forward. DrawBelow is meant to be called with rising
 * orders, and DrawRest finishes the list. Both go through DrawOne, which rebuilds the shared
 * vertex and index buffers for each effect.
 */
#include "engine/render/effect_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_space.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Depth first, an object's own effects before those of its children; an inactive object cuts off
// its whole subtree. Effects on one object share the order of its Renderer.
void Walk(const SceneObject& o, std::vector<std::pair<const Component*, int>>& out) {
  if (!o.ActiveInHierarchy()) return;
  int order = 0;
  if (auto* r = o.GetComponent<Renderer>()) order = r->sortingOrder;
  for (auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    if (dynamic_cast<const ParticleSystem*>(c.get()) || dynamic_cast<const TrailRenderer*>(c.get()))
      out.push_back({c.get(), order});
  }
  for (auto& child : o.Children()) Walk(*child, out);
}

}  // namespace

// The list holds plain pointers to components, so it must be collected again before drawing if any
// of them may have been destroyed. The stable sort keeps hierarchy order among equal orders.
void EffectDrawer::Collect(Scene& scene) {
  std::vector<std::pair<const Component*, int>> found;
  for (auto& root : scene.Roots()) Walk(*root, found);
  items_.clear();
  for (auto& [c, order] : found) items_.push_back({c, order});
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.order < b.order; });
  next_ = 0;
}

// The comparison is strict: with effects of orders 0, 1 and 3, a call with 1 draws the first and a
// following call with 2 draws the second. A later call with a lower order draws nothing.
void EffectDrawer::DrawBelow(Painter& p, int order, const Camera* camera, const ViewFit& fit) {
  while (next_ < items_.size() && items_[next_].order < order)
    DrawOne(p, *items_[next_++].effect, camera, fit);
}

void EffectDrawer::DrawRest(Painter& p, const Camera* camera, const ViewFit& fit) {
  while (next_ < items_.size()) DrawOne(p, *items_[next_++].effect, camera, fit);
}

void EffectDrawer::DrawOne(Painter& p, const Component& effect, const Camera* camera,
                           const ViewFit& fit) {
  // An effect inside a screen-overlay canvas is drawn as that canvas lays it out (scaled with
  // it); others go through the camera, or without one, world units are game units from the
  // screen's centre.
  const Canvas* root = Canvas::RootOf(effect.GetGameObject());
  // A canvas with a world camera is not an overlay, so its effects take the ordinary path.
  if (root && root->worldCamera) root = nullptr;
  CanvasSpace space(root ? root->GetGameObject().GetUiTransform() : nullptr, fit,
                    root ? root->ScaleFactor() : 1);
  // Output pixels per unit of size. Outside an overlay this is the fit's scale alone, so the
  // camera affects where an effect appears but not its particle size or trail width.
  float unit = root ? space.OutputScale() : fit.scale;
  auto out = [&](Vec3 world) {
    if (root) return space.WorldToOutput(world);
    // Viewport coordinates are fractions of the game's screen, hence the multiplication. Without a
    // camera, world (0, 0) in a 1080 x 1920 game becomes (540, 960).
    Vec2 game = camera ? Vec2{camera->WorldToViewportPoint(world).x * fit.gameWidth,
                              camera->WorldToViewportPoint(world).y * fit.gameHeight}
                       : Vec2{world.x + fit.gameWidth / 2.f, world.y + fit.gameHeight / 2.f};
    return fit.ToOutput(game);
  };
  vertices_.clear();
  indices_.clear();
  if (auto* ps = dynamic_cast<const ParticleSystem*>(&effect)) {
    constexpr int kSides = 8;
    for (const Particle& q : ps->Particles()) {
      // A lifetime of zero or less counts as fully spent, which gives alpha 0 and skips the
      // particle. At age 0.125 of 0.5, life is 0.25 and three quarters of the alpha remain.
      float life = q.lifetime > 0 ? std::clamp(q.age / q.lifetime, 0.f, 1.f) : 1;
      Color c = q.color;
      uint8_t a = ChannelByte(c.a * (1 - life));
      if (a == 0) continue;
      Vec2 centre = out(q.position);
      // The radius never falls below half a pixel, so tiny particles keep some area.
      float r = std::max(0.5f, q.size * unit / 2);
      int base = int(vertices_.size());
      vertices_.push_back(
          {centre.x, centre.y, ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), a, 0, 0});
      for (int i = 0; i < kSides; ++i) {
        float ang = float(2 * M_PI) * i / kSides;
        // The rim fades out: a soft disc without a texture.
        vertices_.push_back({centre.x + r * std::cos(ang), centre.y + r * std::sin(ang),
                             ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), uint8_t(a / 3),
                             0, 0});
      }
      // A fan around the centre vertex at `base`; the modulo closes it, the last triangle being
      // base, base + 8, base + 1.
      for (int i = 0; i < kSides; ++i)
        indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % kSides});
    }
  } else if (auto* trail = dynamic_cast<const TrailRenderer*>(&effect)) {
    const auto& pts = trail->Points();
    size_t n = pts.size();
    // One point has no direction, and n - 1 would be zero in the division below.
    if (n < 2) return;
    Color c = trail->color;
    for (size_t i = 0; i < n; ++i) {
      // Oldest first: the tail is thin and clear, the head as wide as startWidth.
      float t = float(i) / float(n - 1);
      float width = (trail->endWidth + (trail->startWidth - trail->endWidth) * t) * unit;
      // The direction runs from the previous to the next point, which smooths the corners; an end
      // point stands in for its missing neighbour. If the two coincide, the normal is zero and the
      // strip pinches to a point there.
      Vec2 a = out(pts[i > 0 ? i - 1 : i].position), b = out(pts[i + 1 < n ? i + 1 : i].position);
      Vec2 d = b - a;
      float len = d.Magnitude();
      Vec2 normal = len > 1e-4f ? Vec2{-d.y / len, d.x / len} : Vec2{0, 0};
      Vec2 at = out(pts[i].position);
      uint8_t alpha = ChannelByte(c.a * t);
      for (float side : {-0.5f, 0.5f})
        vertices_.push_back({at.x + normal.x * width * side, at.y + normal.y * width * side,
                             ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), alpha, 0, 0});
      if (i > 0) {
        // Point i owns vertices 2i and 2i + 1. For i = 1, k is 2 and the triangles 0, 1, 3 and 0,
        // 3, 2 join it to point 0.
        int k = int(2 * i);
        indices_.insert(indices_.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
      }
    }
  }
  if (!indices_.empty()) p.DrawTriangles(nullptr, vertices_, indices_);
}

}  // namespace engine
