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
#include "engine/render/painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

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

// The camera with the lowest depth: its background fills the screen, effects are seen
// through it.
const Camera* FirstCameraOf(Scene& scene) {
  const Camera* best = nullptr;
  for (auto& root : scene.Roots()) best = FirstCamera(*root, best);
  return best;
}

}  // namespace

void FrameRenderer::Draw(Painter& p, int gameWidth, int gameHeight) {
  ViewFit fit = ViewFit::Fit(gameWidth, gameHeight, p.OutputWidth(), p.OutputHeight());
  const Camera* first = FirstCameraOf(Engine::Current().GetScene());
  Color bg = first ? first->backgroundColor : Color{0, 0, 0, 1};
  bg.a = 1;
  Rect area = fit.Area();
  bool covers = area.x <= 0 && area.y <= 0 && area.x + area.width >= float(p.OutputWidth()) &&
                area.y + area.height >= float(p.OutputHeight());
  // A background over the whole output is the clear itself; otherwise the bars stay black.
  p.Clear(covers ? bg : Color{0, 0, 0, 1});
  if (!covers) p.FillRect(area, bg);

  Scene& scene = Engine::Current().GetScene();
  const Camera* camera = FirstCameraOf(scene);
  effects_.Collect(scene);
  for (const DrawItem& item : UiDrawList::Collect(scene)) {
    // World effects go among the canvases by sorting order: after the batches of their order.
    effects_.DrawBelow(p, item.canvas ? item.canvas->SortingCanvas()->sortingOrder : 0, camera,
                       fit);
    const Canvas* root = item.canvas ? item.canvas->RootCanvas() : nullptr;
    CanvasSpace space(root ? root->GetGameObject().GetUiTransform() : nullptr, fit,
                      root ? root->ScaleFactor() : 1);
    float alpha = item.graphic->InheritedAlpha();
    if (alpha <= 0) continue;
    if (auto* image = dynamic_cast<Image*>(item.graphic))
      DrawImage(p, *image, space, alpha);
    else if (auto* text = dynamic_cast<Text*>(item.graphic))
      DrawText(p, *text, space, alpha);
  }
  effects_.DrawRest(p, camera, fit);
  if (drawGui_) DrawGui(p, fit);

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

void FrameRenderer::DrawImage(Painter& p, Image& image, const CanvasSpace& space, float alpha) {
  const UiTransform* rt = image.UiTransformOf();
  if (!rt) return;
  const std::vector<UIVertex>& mesh = image.Mesh();
  if (mesh.empty()) return;
  const PaintTexture* tex = nullptr;
  if (Sprite* s = image.ActiveSprite())
    if (Texture2D* t = s->Texture()) tex = p.TextureOf(*t);

  // The common case, one quad of one colour over the whole texture, goes the exact way.
  if (mesh.size() == 4 && mesh[0].color == mesh[1].color && mesh[0].color == mesh[2].color &&
      mesh[0].color == mesh[3].color && mesh[0].uv == Vec2{0, 0} && mesh[2].uv == Vec2{1, 1}) {
    Color c = mesh[0].color;
    c.a *= alpha;
    // Mesh corners run bottom left, top left, top right, bottom right.
    Vec2 q[4] = {
        space.ToOutput(*rt, mesh[1].position.xy()), space.ToOutput(*rt, mesh[2].position.xy()),
        space.ToOutput(*rt, mesh[3].position.xy()), space.ToOutput(*rt, mesh[0].position.xy())};
    p.DrawQuad(tex, q, c);
    return;
  }

  vertices_.clear();
  indices_.clear();
  for (const UIVertex& v : mesh) {
    Vec2 o = space.ToOutput(*rt, v.position.xy());
    // Mesh texture coordinates grow upwards; the painter's rows run top down.
    vertices_.push_back({o.x, o.y, ChannelByte(v.color.r), ChannelByte(v.color.g),
                         ChannelByte(v.color.b), ChannelByte(v.color.a * alpha), v.uv.x,
                         1 - v.uv.y});
  }
  auto quad = [this](int a, int b, int c, int d) {
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
  };
  bool grid =
      mesh.size() == 16 && (image.type == Image::Type::Sliced || image.type == Image::Type::Tiled);
  if (grid) {
    // A 4 x 4 grid, bottom row first: nine quads.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        quad(row * 4 + col, (row + 1) * 4 + col, (row + 1) * 4 + col + 1, row * 4 + col + 1);
  } else {
    // A mesh hook's vertices: quads of four, as the built-in quad gives them.
    for (int i = 0; i + 3 < int(mesh.size()); i += 4) quad(i, i + 1, i + 2, i + 3);
  }
  p.DrawTriangles(tex, vertices_, indices_);
}

void FrameRenderer::DrawText(Painter& p, Text& text, const CanvasSpace& space, float alpha) {
  if (text.text.empty() || text.color.a * alpha <= 0) return;
  const UiTransform* rt = text.UiTransformOf();
  if (!rt) return;
  // Rasterised at the view's scale only; the element's own scale (a tween's pop) stretches
  // the quad, so a scaling text is not rasterised again every frame.
  float s = space.OutputScale();
  Rect r = rt->GetRect();
  TextRun run{text.text, std::max(1, int(std::lround(text.fontSize * s))),
              std::max(0, int(std::lround(r.width * s)))};
  const PaintTexture* tex = p.TextOf(run);
  if (!tex) return;
  float w = tex->width / s, h = tex->height / s;
  Rect local{r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  Vec2 q[4];
  space.Corners(*rt, local, q);
  Color c = text.color;
  c.a *= alpha;
  p.DrawQuad(tex, q, c);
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
