// The frame renderer drawing real scenes onto SDL's software surface, read back pixel by pixel.
#include "engine/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/png_image.h"
#include "engine/assets/resources.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/gui/gui.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// One output pixel, 0 to 255 per channel, without its alpha.
struct Pixel {
  int r, g, b;
};

class FrameRendererTest : public testsupport::EngineTest {
 protected:
  // The game's 1080 x 1920 screen drawn at a tenth: 108 x 192 pixels.
  void Draw(int outW = 108, int outH = 192, int gameW = 1080, int gameH = 1920) {
    std::string error;
    display = OpenOffscreenDisplay(outW, outH, &error);
    ASSERT_TRUE(display) << error;
    renderer.Draw(display->GetPainter(), gameW, gameH);
    display->Present();
    pixels = display->ReadPixels(&width, &height);
  }
  // The pixel at game units (x, y), origin bottom left, in the 108 x 192 output.
  Pixel At(float x, float y) const { return AtOutput(int(x / 10), int((1920 - y) / 10)); }
  Pixel AtOutput(int px, int py) const {
    size_t i = (size_t(py) * width + px) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  SceneObject* MakeCanvas(const std::string& name, int order) {
    SceneObject* o = SceneObject::Create(name, true);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  // A UI element centred at (x, y) from its parent's centre.
  SceneObject* Element(SceneObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, true);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetUiTransform()->SetSizeDelta(size);
    // Set after the parent, since the position is local to it.
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    return o;
  }
  // Gives a plain rectangle unless the caller sets a sprite. Returning the Image lets tests change
  // its type or sprite, or reach its object through GetGameObject.
  Image* Fill(SceneObject* parent, const std::string& name, Vec2 at, Vec2 size, Color c) {
    auto* image = Element(parent, name, at, size)->AddComponent<Image>();
    image->color = c;
    return image;
  }

  // Members are destroyed in reverse order, so the renderer goes before the display it last drew
  // to.
  std::unique_ptr<Display> display;
  FrameRenderer renderer;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(FrameRendererTest, CanvasesDrawBySortingOrderAndElementsInHierarchyOrder) {
  SceneObject* top = MakeCanvas("Top", 5);
  SceneObject* bottom = MakeCanvas("Bottom", 0);  // later in the hierarchy, lower order
  // Covers x 70 to 470, inside the full-screen green. Drawn in hierarchy order alone, the green
  // canvas would hide it.
  Fill(top, "Red", {-270, 0}, {400, 400}, kRed);
  Fill(bottom, "Green", {0, 0}, {1080, 1920}, kGreen);
  Image* first = Fill(bottom, "First", {270, 0}, {300, 300}, kBlue);
  Fill(&first->GetGameObject(), "Child", {0, 0}, {100, 100}, kRed);

  Draw();
  EXPECT_EQ(At(540 - 270, 960).r, 255);  // the higher canvas covers the lower one
  EXPECT_EQ(At(540 - 270, 960).g, 0);
  // The blue square spans x 660 to 960 and its red child 760 to 860, so x = 930 meets blue alone
  // and x = 810 the child.
  EXPECT_EQ(At(540 + 270 + 120, 960).b, 255);  // a later sibling covers its parent's sibling
  EXPECT_EQ(At(540 + 270, 960).r, 255);        // a child covers its parent
  EXPECT_EQ(At(50, 50).g, 255);
}

TEST_F(FrameRendererTest, InactiveDisabledAndTransparentElementsDrawNothing) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Fill(canvas, "Back", {0, 0}, {1080, 1920}, kGreen);
  Fill(canvas, "Inactive", {-300, 0}, {200, 200}, kRed)->GetGameObject().SetActive(false);
  Fill(canvas, "Disabled", {0, 0}, {200, 200}, kRed)->SetEnabled(false);
  Fill(canvas, "Clear", {300, 0}, {200, 200}, {1, 0, 0, 0});
  Fill(canvas, "Half", {0, 600}, {200, 200}, {1, 0, 0, 0.5f});

  SceneObject* inner = Element(canvas, "Inner", {0, -600}, {200, 200});
  Fill(inner, "UnderInactive", {0, 0}, {200, 200}, kRed);
  inner->SetActive(false);

  Draw();
  // These are the centres of Inactive, Disabled and Clear. Green at full strength shows that
  // nothing was blended over the back.
  for (float x : {240.f, 540.f, 840.f}) EXPECT_EQ(At(x, 960).g, 255) << x;
  // UnderInactive is active itself; its inactive parent is what hides it.
  EXPECT_EQ(At(540, 360).r, 0);
  // Half red over full green leaves about 0.5 * 255 = 127.5 in both channels; the tolerance takes
  // up rounding.
  Pixel blend = At(540, 1560);
  EXPECT_NEAR(blend.r, 128, 3);
  EXPECT_NEAR(blend.g, 127, 3);
}

TEST_F(FrameRendererTest, ANestedCanvasDrawsByItsOwnOrderOnlyWhenItOverridesTheSorting) {
  for (bool override : {true, false}) {
    SceneObject* outer = MakeCanvas("Canvas", 0);
    SceneObject* tips = Element(outer, "Tips", {0, 0}, {1080, 1920});
    auto* canvas = tips->AddComponent<Canvas>();
    canvas->sortingOrder = 20;
    canvas->overrideSorting = override;
    Fill(tips, "Tip", {0, 300}, {300, 300}, kRed);
    // Without the override, this full-screen sibling covers Tips, which comes before it in the
    // hierarchy.
    Fill(outer, "Loading", {0, 0}, {1080, 1920}, kBlue);  // later in the outer canvas

    Draw();
    // Overriding, the tips go over the loading screen, laid out in the outer canvas's space.
    EXPECT_EQ(At(540, 1260).r, override ? 255 : 0) << override;
    // The tip spans y 1110 to 1410, so y = 600 shows the loading screen in both cases.
    EXPECT_EQ(At(540, 600).b, 255) << override;
    // No frame runs in this loop, so the old canvas has to go at once or it would still be drawn
    // in the second pass.
    DestroyImmediate(outer);
  }
}

TEST_F(FrameRendererTest, SlicedImagesDrawTheirGridMesh) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Image* sliced = Fill(canvas, "Sliced", {0, 0}, {600, 600}, kGreen);
  sliced->type = Image::Type::Sliced;
  sliced->GetGameObject().GetTransform().SetLocalEulerAngles({0, 0, 10});

  Draw();
  // The centre and two points 200 units off it on both axes. Turned back by 10 degrees, the outer
  // two lie at most about 232 from the centre on either axis, within the half side of 300.
  for (Vec2 p : {Vec2{540, 960}, Vec2{340, 760}, Vec2{740, 1160}}) EXPECT_EQ(At(p.x, p.y).g, 255);
  // The turned square reaches 300 * (cos 10 + sin 10), about 348 units above its centre; this
  // point is 440 above.
  EXPECT_EQ(At(540, 1400).g, 0);
}

// A texture whose four corners differ, drawn by every mesh path: the top left of the
// texture stays at the top left of the image.
TEST_F(FrameRendererTest, TexturedImagesOfEveryTypeDrawTheRightWayUp) {
  testsupport::TempDir dir;
  // 4 x 4 pixels (SDL's triangle filler reads a 2 x 2 texture as one pixel), in quarters:
  // red and green above, blue and white below.
  const uint8_t quarter[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t* c = quarter[(y / 2) * 2 + x / 2];
      rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
    }
  std::string error;
  ASSERT_TRUE(WritePngFile(dir / "Corners.png", rgba, 4, 4, &error)) << error;
  Resources::SetRoot(dir.path());
  struct Case {
    Image::Type type;
    float turn;  // degrees; a turned quad is drawn as triangles too
  };
  for (const Case& c : {Case{Image::Type::Simple, 0}, Case{Image::Type::Simple, 180},
                        Case{Image::Type::Sliced, 0}, Case{Image::Type::Tiled, 0}}) {
    SCOPED_TRACE(std::to_string(int(c.type)) + " turned " + std::to_string(int(c.turn)));
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    Image* image = Fill(canvas, "Image", {0, 0}, {800, 800}, {1, 1, 1, 1});
    image->sprite = "Corners";
    image->type = c.type;
    image->GetGameObject().GetTransform().SetLocalEulerAngles({0, 0, c.turn});
    Draw();
    auto rgb = [&](float x, float y) {
      Pixel p = At(x, y);
      return std::vector<int>{p.r, p.g, p.b};
    };
    // The middles of the image's quarters, clockwise from the top left.
    std::vector<std::vector<int>> seen = {rgb(340, 1160), rgb(740, 1160), rgb(740, 760),
                                          rgb(340, 760)};
    std::vector<std::vector<int>> want = {{255, 0, 0}, {0, 255, 0}, {255, 255, 255}, {0, 0, 255}};
    if (c.turn == 180) std::rotate(want.begin(), want.begin() + 2, want.end());
    EXPECT_EQ(seen, want);
    DestroyImmediate(canvas);
  }
  Resources::SetRoot("");
}

// The enabled camera of the lowest depth clears the screen with its background and is the one
// effects are seen through, wherever it is listed.
TEST_F(FrameRendererTest, TheCameraOfTheLowestDepthClearsAndShowsTheEffects) {
  auto camera = [](const char* name, int depth, Color bg, float x) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition({x, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->depth = depth;
    cam->backgroundColor = bg;
    return cam;
  };
  camera("High", 5, kRed, 0);
  camera("Lowest", -1, kBlue, 300);
  camera("Middle", 2, kGreen, 0);
  camera("Off", -9, {1, 1, 1, 1}, 0)->SetEnabled(false);
  SceneObject* burst = SceneObject::Create("Burst");
  burst->GetTransform().SetPosition({300, 600, 0});
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->startSize = 200;
  ps->startLifetime = 5;
  ps->startColor = kRed;
  ps->Stop(true);
  ps->Play();
  engine.RunFrame();

  Draw();
  EXPECT_EQ(At(100, 100).b, 255);
  EXPECT_EQ(At(100, 100).r + At(100, 100).g, 0);
  // Seen through the camera at x 300: in the middle of the screen.
  EXPECT_GT(At(540, 1560).r, 200);
  EXPECT_EQ(At(840, 1560).r, 0);
}

TEST_F(FrameRendererTest, CanvasGroupAlphaFadesTheSubtree) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  SceneObject* group = Element(canvas, "Group", {0, 0}, {1080, 1920});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Fill(group, "Red", {0, 0}, {400, 400}, kRed);
  SceneObject* hidden = Element(canvas, "Hidden", {0, 600}, {400, 400});
  hidden->AddComponent<CanvasGroup>()->alpha = 0;
  Fill(hidden, "Gone", {0, 0}, {400, 400}, kRed);

  Draw();
  // The image is opaque, so the halving comes from the group's alpha alone: 0.5 * 255 = 127.5.
  EXPECT_NEAR(At(540, 960).r, 128, 3);
  EXPECT_EQ(At(540, 1560).r, 0);
}

TEST_F(FrameRendererTest, LetterboxBarsAreBlackAndTheGameAreaShowsTheCameraBackground) {
  SceneObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  // Wider than the screen: it overhangs into the bars, which must cover it.
  Fill(canvas, "Wide", {0, 0}, {3000, 200}, kRed);

  Draw(208, 192);  // 50 pixels of bar on each side
  ASSERT_EQ(width, 208);
  // The scale stays 0.1, so the game area takes columns 50 to 157. At leaves out that shift, hence
  // output pixels here. The red band covers rows 86 to 105 and would reach column 20 if the bars
  // did not hide it.
  Pixel bar = AtOutput(10, 10), area = AtOutput(104, 10), overhang = AtOutput(20, 96);
  EXPECT_EQ(bar.r + bar.g + bar.b, 0);
  EXPECT_EQ(area.b, 255);
  EXPECT_EQ(overhang.r, 0);
  EXPECT_EQ(AtOutput(104, 96).r, 255);
}

TEST_F(FrameRendererTest, ATurnedImageCoversItsTurnedArea) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Image* square = Fill(canvas, "Square", {0, 0}, {600, 600}, kRed);
  square->GetGameObject().GetTransform().SetLocalEulerAngles({0, 0, 45});

  Draw();
  EXPECT_EQ(At(540, 960).r, 255);
  // Half the diagonal is 300 * 1.414, about 424, so a point 400 above the centre is inside. The
  // corner sample has 280 + 280 = 560 along both axes together, past 424, so it is outside.
  EXPECT_EQ(At(540, 960 + 400).r, 255);      // the diamond's top reaches past the square's
  EXPECT_EQ(At(540 + 280, 960 + 280).r, 0);  // the square's corner is empty now
}

TEST_F(FrameRendererTest, TextsDrawInTheirColourLatinAndChinese) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  auto text = [&](const std::string& name, float y, const std::string& s, Color c) {
    auto* t = Element(canvas, name, {0, y}, {1000, 200})->AddComponent<engine::Text>();
    t->text = s;
    t->fontSize = 160;
    t->color = c;
  };
  text("Latin", 400, "HHHH", kRed);
  text("Chinese", -400, "解包完成", kGreen);

  Draw();
  // Counts matching pixels over the full width in a band of 17 rows around game height y, about
  // the height of a 160 unit font. A minimum count shows that glyphs were drawn without fixing
  // their shapes.
  auto count = [&](float y, auto pred) {
    int n = 0;
    for (int px = 0; px < 108; ++px)
      for (int dy = -8; dy <= 8; ++dy)
        if (pred(AtOutput(px, int((1920 - y) / 10) + dy))) ++n;
    return n;
  };
  EXPECT_GT(count(960 + 400, [](Pixel p) { return p.r > 200 && p.g < 50; }), 40);
  EXPECT_GT(count(960 - 400, [](Pixel p) { return p.g > 200 && p.r < 50; }), 40);
  // The text boxes end at y 660 and start again at 1260, so the band between them must stay black.
  EXPECT_EQ(count(960, [](Pixel p) { return p.r + p.g + p.b > 0; }), 0);
}

// A script may set a text of any length: one of 200 kB (wrapped, Chinese at the end) is drawn
// up to its first 8 KiB, cut between characters, instead of taking minutes and gigabytes.
TEST_F(FrameRendererTest, AHugeTextIsDrawnUpToItsFirstEightKilobytes) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  auto* t = Element(canvas, "Long", {0, 0}, {1000, 1800})->AddComponent<engine::Text>();
  std::string huge(8191, 'a');
  while (huge.size() < 200000) huge += "长 ";
  t->text = huge;
  t->color = kRed;
  Draw();
  EXPECT_EQ(log->Count("a text of " + std::to_string(huge.size()) +
                       " bytes is drawn up to its first 8191: \"aaaa"),
            1);
  int red = 0;
  for (int py = 0; py < 192; ++py)
    for (int px = 0; px < 108; ++px) red += AtOutput(px, py).r > 100;
  EXPECT_GT(red, 0);
}

TEST_F(FrameRendererTest, SpritesComeFromBuiltInResourcesAndAMissingOneIsPlainColourLoggedOnce) {
  testsupport::TempDir dir;
  // Two by one pixels: blue, then yellow.
  std::vector<uint8_t> rgba = {0, 0, 255, 255, 255, 255, 0, 255};
  std::string error;
  ASSERT_TRUE(WritePngFile(dir / "Pair.png", rgba, 2, 1, &error)) << error;
  Resources::SetRoot(dir.path());

  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Fill(canvas, "Sprite", {0, 400}, {1000, 200}, {1, 1, 1, 1})->sprite = "Pair";
  Fill(canvas, "Missing", {0, -400}, {1000, 200}, kGreen)->sprite = "Nowhere/Gone";
  // An override sprite wins over the sprite; tinted by the colour.
  Image* swapped = Fill(canvas, "Swapped", {0, 0}, {1000, 200}, {1, 0, 0, 1});
  swapped->sprite = "Nowhere/Gone";
  swapped->SetOverrideSprite(Sprite::Load("Pair"));

  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(At(300, 1360).b, 255);
  Pixel right = At(800, 1360);
  EXPECT_EQ(right.r + right.g, 510);
  EXPECT_EQ(At(540, 560).g, 255);
  Pixel tinted = At(800, 960);
  EXPECT_EQ(tinted.r, 255);
  EXPECT_EQ(tinted.g + tinted.b, 0);
  EXPECT_EQ(At(300, 960).r + At(300, 960).g + At(300, 960).b, 0);  // blue tinted red: black
  EXPECT_EQ(log->Count("Nowhere/Gone"), 1);
  Resources::SetRoot("");
}

// Opaque sprites at alpha 1 are copied, everything else blended: one texture drawn both ways
// in one frame, straight and turned, must keep each draw's own blending.
TEST_F(FrameRendererTest, OnlyOpaqueSpritesAtFullAlphaCoverWhatIsBelowThem) {
  testsupport::TempDir dir;
  std::string error;
  std::vector<uint8_t> opaque = {0, 0, 255, 255, 0, 0, 255, 255};
  std::vector<uint8_t> holed = {0, 0, 255, 255, 0, 0, 255, 0};  // its right pixel transparent
  ASSERT_TRUE(WritePngFile(dir / "Opaque.png", opaque, 2, 1, &error)) << error;
  ASSERT_TRUE(WritePngFile(dir / "Holed.png", holed, 2, 1, &error)) << error;
  Resources::SetRoot(dir.path());

  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Fill(canvas, "Back", {0, 0}, {1080, 1920}, kRed);
  Fill(canvas, "Full", {0, 600}, {1000, 200}, {1, 1, 1, 1})->sprite = "Opaque";
  Image* turned = Fill(canvas, "Turned", {0, 0}, {400, 400}, {1, 1, 1, 0.5f});
  turned->sprite = "Opaque";
  turned->GetGameObject().GetTransform().SetLocalEulerAngles({0, 0, 10});
  Fill(canvas, "Half", {0, 300}, {1000, 200}, {1, 1, 1, 0.5f})->sprite = "Opaque";
  Fill(canvas, "Holed", {0, -400}, {1000, 200}, {1, 1, 1, 1})->sprite = "Holed";

  for (int i = 0; i < 2; ++i) Draw();  // the second frame starts from the first's state
  Pixel full = At(540, 1560), half = At(540, 1260), seen = At(540, 960);
  EXPECT_EQ(full.r + full.g, 0);
  EXPECT_EQ(full.b, 255);
  EXPECT_NEAR(half.r, 128, 3);
  EXPECT_NEAR(half.b, 128, 3);
  EXPECT_NEAR(seen.r, 128, 3);
  EXPECT_NEAR(seen.b, 128, 3);
  EXPECT_EQ(At(300, 560).b, 255);
  Pixel hole = At(800, 560);
  EXPECT_EQ(hole.r, 255);
  EXPECT_EQ(hole.b, 0);
  Resources::SetRoot("");
}

TEST_F(FrameRendererTest, ParticlesAndTrailsDrawAmongTheCanvasesByTheirSortingOrder) {
  SceneObject* cam = SceneObject::Create("Camera");
  cam->AddComponent<Camera>();
  // Centred on the origin, the camera maps world (x, y) to game units (540 + x, 960 + y): (300,
  // 600) is read at (840, 1560).
  cam->GetTransform().SetPosition({0, 0, -10});
  SceneObject* burst = SceneObject::Create("Burst");
  burst->GetTransform().SetPosition({0, 600, 0});
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->startSize = 200;
  // Long enough to outlast the ten frames run below, about 0.17 s.
  ps->startLifetime = 5;
  ps->startColor = kRed;
  ps->Stop(true);  // the burst on waking had the default settings
  ps->Play();
  // The trail moves from the left to the right through the lower half of the screen.
  SceneObject* mover = SceneObject::Create("Mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->time = 10;
  trail->startWidth = trail->endWidth = 100;
  trail->color = kGreen;
  for (int x = -400; x <= 400; x += 100) {
    mover->GetTransform().SetPosition({float(x), -500, 0});
    engine.RunFrame();
  }
  // A canvas of a higher order covers the top of the screen, over the effects below it.
  SceneObject* panel = MakeCanvas("Panel", 10);
  // Covers y 1400 to 1920, and with it the centres of both bursts at 1560.
  Fill(panel, "Top", {0, 700}, {1080, 520}, kBlue);
  SceneObject* second = SceneObject::Create("Second");
  second->GetTransform().SetPosition({300, 600, 0});
  // The Renderer on the same object gives the particles their order; the first burst and the trail
  // keep the default, below the panel's 10.
  second->AddComponent<Renderer>()->sortingOrder = 20;  // above the panel
  auto* over = second->AddComponent<ParticleSystem>();
  over->startSpeed = 0;
  over->startSize = 200;
  over->startLifetime = 5;
  over->startColor = kRed;
  over->Stop(true);
  over->Play();
  engine.RunFrame();
  // With no live particles, the blue pixel checked below would prove nothing about the order.
  ASSERT_GT(ps->ParticleCount(), 0);
  ASSERT_GT(over->ParticleCount(), 0);

  Draw();
  EXPECT_EQ(At(540, 1560).b, 255);  // under the panel
  EXPECT_GT(At(840, 1560).r, 200);  // over it
  EXPECT_GT(At(540, 460).g, 100);   // the trail's middle, half faded
  // Between the trail, which ends at y 510, and the panel, which starts at 1400.
  EXPECT_EQ(At(540, 1000).r + At(540, 1000).g, 0);
}

// On a half-size screen a canvas scaled to the 1080 x 1920 reference draws its images, and
// the effects inside it, where they are on the reference screen, at half the size.
TEST_F(FrameRendererTest, AScaledCanvasDrawsItsReferenceLayoutOnASmallerScreen) {
  Screen::SetSize(540, 960);
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  Fill(canvas, "Red", {270, 480}, {400, 400}, kRed);  // reference pixel (810, 1440)
  SceneObject* burst = Element(canvas, "Burst", {-270, -480}, {10, 10});
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->startSize = 200;
  ps->startLifetime = 5;
  ps->startColor = kGreen;
  ps->Stop(true);
  ps->Play();
  engine.RunFrame();
  Draw(54, 96, 540, 960);
  Screen::SetSize(1080, 1920);
  auto at = [&](float refX, float refY) {
    return AtOutput(int(refX / 20), int((1920 - refY) / 20));
  };
  EXPECT_EQ(at(810, 1440).r, 255);
  EXPECT_EQ(at(810 + 180, 1440).r, 255);  // 400 reference units wide
  EXPECT_EQ(at(810 + 240, 1440).r, 0);
  EXPECT_GT(at(270, 480).g, 100);  // the particle's centre
  EXPECT_EQ(at(270, 1440).r + at(270, 1440).g, 0);
}

class GuiProbe : public Component {
 public:
  // The rectangle starts at the top left; at a tenth it is 50 x 10 pixels, with text 12 pixels
  // high.
  void OnGUI() override { GUI::Label({0, 0, 500, 100}, "FPS 60", {120, {1, 1, 0, 1}}); }
};

TEST_F(FrameRendererTest, DebugGuiLabelsDrawFromTheTopLeftOverTheCanvases) {
  SceneObject* canvas = MakeCanvas("Canvas", 100);
  Fill(canvas, "Back", {0, 0}, {1080, 1920}, kBlue);
  SceneObject::Create("Probe")->AddComponent<GuiProbe>();
  engine.RunFrame();

  auto yellow = [&] {
    Draw();
    int n = 0;
    for (int py = 0; py < 14; ++py)
      for (int px = 0; px < 50; ++px)
        if (Pixel p = AtOutput(px, py); p.r > 200 && p.g > 200 && p.b < 80) ++n;
    return n;
  };
  EXPECT_GT(yellow(), 20);
  EXPECT_EQ(AtOutput(100, 180).b, 255);
  // Turned off (the game's default: they would sit over its HUD), none are drawn.
  renderer.SetDrawGui(false);
  EXPECT_EQ(yellow(), 0);
}

}  // namespace
