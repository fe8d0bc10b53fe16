// What the input phase records per frame, played into a fresh engine, gives the game the same
// touches and keys frame by frame, including a tap whose release waits a frame.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/input.h"
#include "support/engine_fixture.h"

namespace {

using engine::FrameInput;
using engine::Input;
using engine::KeyCode;
using engine::PointerSample;

// Everything the game can read of this frame's input, as text.
std::string Observed() {
  std::ostringstream s;
  for (int i = 0; i < Input::TouchCount(); ++i) {
    engine::Touch t = Input::GetTouch(i);
    s << "touch " << t.fingerId << " " << t.position.x << "," << t.position.y << " phase "
      << int(t.phase) << "; ";
  }
  s << "mouse " << Input::GetMouseButton(0) << Input::GetMouseButtonDown(0)
    << Input::GetMouseButtonUp(0) << "; space " << Input::GetKey(KeyCode::Space)
    << Input::GetKeyDown(KeyCode::Space) << Input::GetKeyUp(KeyCode::Space);
  return s.str();
}

class InputReplayTest : public testsupport::EngineTest {};

TEST_F(InputReplayTest, RecordedFramesPlayedIntoAFreshEngineGiveTheSameInput) {
  std::vector<FrameInput> recorded;
  Input::SetFrameTap([&](const FrameInput& f) { recorded.push_back(f); });
  std::vector<std::string> live;
  auto frame = [&] {
    engine.RunFrame();
    live.push_back(Observed());
  };
  Input::FeedMouse({10, 10}, false);  // a hovering mouse
  frame();
  Input::QueueSample({{100, 200}, true, true, 0});  // two queued samples: one per frame
  Input::QueueSample({{120, 200}, true, true, 0});
  Input::QueueKeyTap(KeyCode::Space);  // its release waits a frame
  frame();
  frame();
  Input::FeedMouse({120, 200}, false);
  Input::FeedKey(KeyCode::Space, true);
  frame();
  Input::ReleaseAllKeys();
  frame();
  frame();
  Input::SetFrameTap({});
  ASSERT_EQ(recorded.size(), live.size());

  engine::Engine replay;
  for (size_t i = 0; i < recorded.size(); ++i) {
    Input::PlayFrame(recorded[i]);
    replay.RunFrame();
    EXPECT_EQ(Observed(), live[i]) << "frame " << i + 1;
  }
}

// While a frame is played, what live sources hand in meanwhile does not reach the game.
TEST_F(InputReplayTest, APlayedFrameTakesThePlaceOfLiveInput) {
  Input::FeedMouse({5, 5}, true);
  Input::FeedKey(KeyCode::Space, true);
  Input::PlayFrame(FrameInput{{PointerSample{{50, 60}, false, false, 0}}, {}});
  engine.RunFrame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), (engine::Vec2{50, 60}));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

}  // namespace
