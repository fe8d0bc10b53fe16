#include "engine/render/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/texture_2d.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/gui/gui.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_order.h"
#include "engine/render/painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

const Camera* FirstCamera(const SceneObject& o, const Camera* best) {
  if (!o.ActiveInHierarchy()) return best;
  for (auto& c : o.Components())
    if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && cam->Enabled())
      if (!best || cam->depth < best->depth) best = cam;
  for (auto& child : o.Children()) best = FirstCamera(*child, best);
  return best;
}

Color BackgroundColor() {
  const Camera* best = nullptr;
  for (auto& root : Engine::Current().GetScene().Roots()) best = FirstCamera(*root, best);
  return best ? best->backgroundColor : Color{0, 0, 0, 1};
}

}  // namespace

void FrameRenderer::Draw(Painter& p, int gameWidth, int gameHeight) {
  ViewFit fit = ViewFit::Fit(gameWidth, gameHeight, p.OutputWidth(), p.OutputHeight());
  p.Clear({0, 0, 0, 1});
  Color bg = BackgroundColor();
  bg.a = 1;
  p.FillRect(fit.Area(), bg);

  for (const CanvasGroupDraw& g : CollectCanvases()) {
    CanvasSpace space(g.root->GetGameObject().GetUiTransform(), fit);
    DrawTree(p, g.canvas->GetGameObject(), *g.canvas, space);
  }
  DrawGui(p, fit);

  // Whatever overhangs the game's screen is covered by the bars.
  Rect a = fit.Area();
  float ow = float(p.OutputWidth()), oh = float(p.OutputHeight());
  Color bar{0, 0, 0, 1};
  if (a.x > 0) {
    p.FillRect({0, 0, a.x, oh}, bar);
    p.FillRect({a.x + a.width, 0, ow - a.x - a.width, oh}, bar);
  }
  if (a.y > 0) {
    p.FillRect({0, 0, ow, a.y}, bar);
    p.FillRect({0, a.y + a.height, ow, oh - a.y - a.height}, bar);
  }
  p.EndFrame();
}

void FrameRenderer::DrawTree(Painter& p, const SceneObject& o, const Canvas& group,
                             const CanvasSpace& space) {
  if (!o.ActiveInHierarchy()) return;
  // A canvas below the group's own draws as a group of its own.
  if (const Canvas* c = CanvasOn(o); c && c != &group) return;
  for (auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get()))
      DrawImage(p, *image, space);
    else if (auto* text = dynamic_cast<const Text*>(c.get()))
      DrawText(p, *text, space);
  }
  for (auto& child : o.Children()) DrawTree(p, *child, group, space);
}

const Texture2D* FrameRenderer::Sprite(const std::string& path) {
  auto it = sprites_.find(path);
  if (it == sprites_.end() || (it->second && !Object::Resolve(it->second))) {
    auto* t = Resources::Load<Texture2D>(path, AssetClass::Texture);
    it = sprites_.insert_or_assign(path, t ? t->Id() : ObjectId{}).first;
  }
  return it->second ? dynamic_cast<const Texture2D*>(Object::Resolve(it->second)) : nullptr;
}

void FrameRenderer::DrawImage(Painter& p, const Image& image, const CanvasSpace& space) {
  if (image.color.a <= 0) return;
  const UiTransform* rt = image.GetGameObject().GetUiTransform();
  if (!rt) return;
  const PaintTexture* tex = nullptr;
  if (!image.sprite.empty())
    if (const Texture2D* t = Sprite(image.sprite)) tex = p.TextureOf(*t);
  Vec2 q[4];
  space.Corners(*rt, rt->GetRect(), q);
  p.DrawQuad(tex, q, image.color);
}

void FrameRenderer::DrawText(Painter& p, const Text& text, const CanvasSpace& space) {
  if (text.text.empty() || text.color.a <= 0) return;
  const UiTransform* rt = text.GetGameObject().GetUiTransform();
  if (!rt) return;
  // Rasterised at the view's scale only; the element's own scale (a tween's pop) stretches
  // the quad, so a scaling text is not rasterised again every frame.
  float s = space.Fit().scale;
  Rect r = rt->GetRect();
  TextRun run{text.text, std::max(1, int(std::lround(text.fontSize * s))),
              std::max(0, int(std::lround(r.width * s)))};
  const PaintTexture* tex = p.TextOf(run);
  if (!tex) return;
  float w = tex->width / s, h = tex->height / s;
  Rect local{r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  Vec2 q[4];
  space.Corners(*rt, local, q);
  p.DrawQuad(tex, q, text.color);
}

void FrameRenderer::DrawGui(Painter& p, const ViewFit& fit) {
  // GUI rectangles are in screen pixels from the top left, as the immediate-mode GUI has it.
  for (const GuiLabel& l : GUI::LastFrame()) {
    if (l.text.empty()) continue;
    TextRun run{l.text, std::max(1, int(std::lround(l.style.fontSize * fit.scale))), 0};
    const PaintTexture* tex = p.TextOf(run);
    if (!tex) continue;
    float x = fit.offsetX + l.rect.x * fit.scale, y = fit.offsetY + l.rect.y * fit.scale;
    float w = float(tex->width), h = float(tex->height);
    Vec2 q[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    p.DrawQuad(tex, q, l.style.color);
  }
}

}  // namespace engine
