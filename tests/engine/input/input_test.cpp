// Touches as the frame's input phase makes them from scripted and window samples.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using engine::Input;
using engine::PointerSample;
using engine::TouchPhase;

// Feeds pointer samples, mouse states and key events to Input, runs engine frames and reads back
// what a game would see. What is fed shows up once the next frame has run, so each test alternates
// feeding, running and checking. Touches and keys carry over from frame to frame, which makes the
// order of the steps part of what is tested.
class InputTest : public testsupport::EngineTest {
 protected:
  // The setting is reached through a static call and is not tied to the fixture's engine, so it is
  // put back for the tests that follow.
  ~InputTest() override { Input::SetMultiTouchEnabled(true); }
  void Frame(std::vector<PointerSample> samples) {
    for (auto& s : samples) Input::QueueSample(s);
    engine.RunFrame();
  }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesWithItsMovementPerFrame) {
  struct Step {
    PointerSample sample;
    int count;
    TouchPhase phase;
    engine::Vec2 delta;
  };
  // Each delta is the sample's position less the one before: (130, 190) after (100, 200) gives
  // (30, -10). The releasing sample still counts as a touch and carries its own movement, 150 -
  // 130 = 20.
  Step steps[] = {
      {{{100, 200}, true}, 1, TouchPhase::Began, {0, 0}},
      {{{130, 190}, true}, 1, TouchPhase::Moved, {30, -10}},
      {{{130, 190}, true}, 1, TouchPhase::Stationary, {0, 0}},
      {{{150, 190}, false}, 1, TouchPhase::Ended, {20, 0}},
  };
  for (const Step& s : steps) {
    Frame({s.sample});
    ASSERT_EQ(Input::TouchCount(), s.count);
    EXPECT_EQ(Input::GetTouch(0).phase, s.phase);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, s.delta);
    EXPECT_EQ(Input::GetTouch(0).position, s.sample.position);
  }
  // The ended touch lasts one frame and is gone in the next.
  engine.RunFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AHeldFingerStaysWithoutNewSamples) {
  Frame({{{10, 10}, true}});
  // No sample arrives in these frames, so the finger stays down until one lifts it.
  engine.RunFrames(3);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, TheMouseCountsAsTheFirstTouchWhileItsButtonIsDown) {
  Input::FeedMouse({5, 5}, false);
  engine.RunFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), (engine::Vec2{5, 5}));
  // Pressing at the hover position leaves the later move to x = 25 as the sole source of the
  // delta, 25 - 5 = 20.
  Input::FeedMouse({5, 5}, true);
  engine.RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::FeedMouse({25, 5}, true);
  engine.RunFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vec2{20, 0}));
  // The press is reported in the frame it happens, while the held state lasts.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MultiTouchOffKeepsTheFirstFingerOnly) {
  Input::SetMultiTouchEnabled(false);
  // The last value tells the fingers apart: 1 is dropped even with no other finger down, and 0
  // below is accepted.
  Frame({{{10, 10}, true, true, 1}});
  EXPECT_EQ(Input::TouchCount(), 0);
  Frame({{{10, 10}, true, true, 0}});
  EXPECT_EQ(Input::TouchCount(), 1);
}

// Presses and releases per frame, and what each frame reads: held, pressed, released.
TEST_F(InputTest, KeysAreHeldPressedAndReleasedFrameByFrame) {
  using engine::KeyCode;
  // The flags are what Escape must read after the row's frame. Rows build on the key state left by
  // those before them.
  struct Step {
    const char* what;
    std::vector<std::pair<KeyCode, bool>> events;  // fed before the frame
    bool held, down, up;
  };
  // When press and release arrive before the same frame, that frame reads held and pressed, and
  // the release waits for the next one, which has no events of its own. A quick tap is therefore
  // not lost.
  const Step steps[] = {
      {"nothing yet", {}, false, false, false},
      {"press", {{KeyCode::Escape, true}}, true, true, false},
      {"still held", {}, true, false, false},
      {"a repeated press is no new press", {{KeyCode::Escape, true}}, true, false, false},
      {"release", {{KeyCode::Escape, false}}, false, false, true},
      {"released", {}, false, false, false},
      {"press and release in one frame: pressed",
       {{KeyCode::Escape, true}, {KeyCode::Escape, false}},
       true,
       true,
       false},
      {"... and released the frame after", {}, false, false, true},
      {"a release of a key that is up", {{KeyCode::Escape, false}}, false, false, false},
      {"another key leaves it alone", {{KeyCode::Space, true}}, false, false, false},
  };
  for (const Step& s : steps) {
    for (auto [key, down] : s.events) Input::FeedKey(key, down);
    engine.RunFrame();
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), s.held) << s.what;
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), s.down) << s.what;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), s.up) << s.what;
  }
  // Space has been down since the last row, which gives ReleaseAllKeys a held key to let go of.
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  // The window losing the keyboard lets go of every held key.
  Input::ReleaseAllKeys();
  // The forced release is seen after a frame and reads like an ordinary one, with GetKeyUp true.
  engine.RunFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

}  // namespace
