// The advert card in front of the game: drawn on the real software surface, taking the
// pointer while it shows, and closed by a press on its close button.
#include "sdk/ads/ad_card_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/view_fit.h"
#include "sdk/ads/ad_sdk.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

using engine::Input;

class AdCardViewTest : public testsupport::EngineTest {
 protected:
  AdCardViewTest() {
    AdSdk::ResetRecord();
    AdSdkSettings s;
    // The stand-in closes a finished advert by itself after `delayFrames`: far enough away that
    // only the button can have closed it within the test's few frames.
    s.delayFrames = 20;
    s.videoFrames = 30;
    AdSdk::Configure(s);
    Input::SetPointerFilter(
        [this](const engine::PointerSample& p) { return view_.TakePointer(p, AdSdk::Card()); });
  }
  ~AdCardViewTest() override { AdSdk::ResetRecord(); }

  // The colour drawn at a point of the game's screen.
  std::array<int, 3> PixelAt(engine::Vec2 game) {
    std::string error;
    auto display = engine::OpenOffscreenDisplay(270, 480, &error);
    EXPECT_TRUE(display) << error;
    engine::Painter& p = display->GetPainter();
    engine::ViewFit fit = engine::ViewFit::Fit(1080, 1920, p.OutputWidth(), p.OutputHeight());
    p.Clear({0, 0, 0, 1});
    view_.Draw(p, fit, AdSdk::Card());
    int w = 0, h = 0;
    auto rgba = display->ReadPixels(&w, &h);
    engine::Vec2 o = fit.ToOutput(game);
    size_t i = (size_t(o.y) * w + size_t(o.x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  engine::Vec2 CloseCentre() const {
    engine::Rect b = view_.CloseButton();
    return {b.x + b.width / 2, b.y + 10};  // below the X
  }
  bool Closed() {
    auto events = AdSdk::RaisedEvents();
    return std::find(events.begin(), events.end(), "RewardedVideoAdClosed") != events.end();
  }
  void Tap(engine::Vec2 at) {
    Input::QueueSample({at, true, true, 0});
    engine.RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0) << "the press reached the game";
    Input::QueueSample({at, false, true, 0});
    engine.RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0) << "the release reached the game";
  }

  AdCardView view_{1080, 1920};
};

TEST_F(AdCardViewTest, TheCardCoversTheGameTakesThePointerAndClosesFromItsButton) {
  EXPECT_EQ(PixelAt({540, 960}), (std::array<int, 3>{0, 0, 0})) << "no advert, nothing drawn";
  AdSdk::ShowRewardedVideo();
  engine.RunFrames(25);
  ASSERT_TRUE(AdSdk::Card().showing);
  auto video = PixelAt({540, 760});
  EXPECT_GT(video[2], 150) << "the video panel";
  auto closeArea = PixelAt(CloseCentre());
  EXPECT_LT(closeArea[0], 40) << "no close button while the video plays";

  // Presses while the video plays, the close button's place included, stay off the game and
  // close nothing.
  Tap({540, 960});
  Tap(CloseCentre());
  EXPECT_TRUE(AdSdk::Card().showing);

  for (int i = 0; i < 300 && !AdSdk::Card().closeVisible; ++i) engine.RunFrame();
  ASSERT_TRUE(AdSdk::Card().closeVisible);
  EXPECT_GT(PixelAt(CloseCentre())[0], 200) << "the close button shows";
  Tap({540, 960});
  EXPECT_FALSE(Closed()) << "only the close button closes";
  Tap(CloseCentre());
  EXPECT_TRUE(Closed());
  EXPECT_FALSE(AdSdk::Card().showing);

  // With the card gone the game has the pointer again.
  Input::QueueSample({{540, 960}, true, true, 0});
  engine.RunFrame();
  EXPECT_EQ(Input::TouchCount(), 1);
}

// Within the stand-in's own 20 frames of closing: only a press that begins on the visible
// button closes the card, not a finger that was down before, nor one released over it.
TEST_F(AdCardViewTest, OnlyANewPressOnTheVisibleCloseButtonClosesIt) {
  auto sample = [&](engine::Vec2 at, bool down) {
    Input::QueueSample({at, down, true, 0});
    engine.RunFrame();
  };
  // Down before the card, and held there (a held finger is sampled every frame).
  sample(CloseCentre(), true);
  AdSdk::ShowRewardedVideo();
  for (int i = 0; i < 300 && !AdSdk::Card().closeVisible; ++i) sample(CloseCentre(), true);
  ASSERT_TRUE(AdSdk::Card().closeVisible);
  sample(CloseCentre(), true);
  engine.RunFrame();
  EXPECT_FALSE(Closed()) << "held from before the card";
  sample({540, 960}, true);
  sample(CloseCentre(), true);
  sample(CloseCentre(), false);
  engine.RunFrame();
  EXPECT_FALSE(Closed()) << "slid onto the button and released over it";
  Tap(CloseCentre());
  EXPECT_TRUE(Closed()) << "a new press on the button";
}

TEST_F(AdCardViewTest, APressThatBeganOnTheCardStaysOffTheGameUntilReleased) {
  AdSdk::ShowRewardedVideo();
  for (int i = 0; i < 300 && !AdSdk::Card().closeVisible; ++i) engine.RunFrame();
  ASSERT_TRUE(AdSdk::Card().closeVisible);
  Input::QueueSample({CloseCentre(), true, true, 0});
  engine.RunFrames(4);  // held: the card closes under the finger
  EXPECT_FALSE(AdSdk::Card().showing);
  EXPECT_EQ(Input::TouchCount(), 0);
  Input::QueueSample({CloseCentre(), false, true, 0});
  engine.RunFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace vuz
