#include "engine/render/view_fit.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::ViewFit;

TEST(ViewFitTest, FitsThePortraitScreenWithBarsWhereTheAspectDiffers) {
  struct Case {
    int outW, outH;
    float scale, offsetX, offsetY;
  } cases[] = {
      {540, 960, 0.5f, 0, 0},     // the default window
      {1000, 960, 0.5f, 230, 0},  // wider: bars left and right
      {540, 1200, 0.5f, 0, 120},  // taller: bars above and below
      {2160, 3840, 2.f, 0, 0},    // larger than the game
  };
  for (const Case& c : cases) {
    ViewFit f = ViewFit::Fit(1080, 1920, c.outW, c.outH);
    EXPECT_FLOAT_EQ(f.scale, c.scale) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(f.offsetX, c.offsetX) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(f.offsetY, c.offsetY) << c.outW << "x" << c.outH;
  }
}

TEST(ViewFitTest, GameUnitsAreBottomUpAndRoundTripThroughOutputPixels) {
  ViewFit f = ViewFit::Fit(1080, 1920, 1000, 960);
  // The game's bottom left corner is the output's lower left, inside the left bar.
  EXPECT_EQ(f.ToOutput({0, 0}), (Vec2{230, 960}));
  EXPECT_EQ(f.ToOutput({1080, 1920}), (Vec2{770, 0}));
  for (Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1079, 3}}) {
    Vec2 back = f.ToGame(f.ToOutput(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
  // A degenerate output does not divide by zero.
  EXPECT_GT(ViewFit::Fit(1080, 1920, 0, 0).scale, 0);
}

}  // namespace
