// A web answer recorded with its frame is handed over in that frame on replay, with the server
// gone: the replayed request settles in the same frame with the same status and body.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/replay/replay_player.h"
#include "engine/replay/replay_reader.h"
#include "engine/replay/replay_recorder.h"
#include "engine/web/dev_server_process.h"
#include "engine/web/web_request.h"
#include "engine/web/web_test_support.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::WebRequest;

class ReplayAnswersTest : public testsupport::EngineTest {};

TEST_F(ReplayAnswersTest, ARecordedAnswerSettlesItsRequestInTheSameFrameWithoutTheServer) {
  testsupport::TempDir dir;
  const std::string file = dir / "answers.rpl";
  // These outlive the block below, so the replay can be compared with what was recorded while the
  // server ran.
  std::string url;
  int64_t answeredAt = 0;
  std::vector<uint8_t> body;
  {
    testsupport::TempDir content;
    webtest::WriteFile(content / "files.txt", webtest::Pattern(3000));
    webtest::DevServerProcess server({"--content", content.path()});
    url = server.Url("/StreamingAssets/files.txt");
    engine::ReplayRecorder recorder(engine, 0);
    std::string error;
    ASSERT_TRUE(recorder.Open(file, {1, "ab", 10, 20}, &error)) << error;
    auto req = WebRequest::Get(url, 5);
    // Each recorded frame needs this order: the recorder's two calls enclose the engine's frame.
    // The replay loop below mirrors it with the player.
    auto frame = [&] {
      recorder.BeforeFrame();
      engine.RunFrame();
      recorder.AfterFrame();
    };
    // The answer arrives in real time, so each round sleeps a millisecond to let the server work.
    // The limit of 1000 makes a lost answer fail the test instead of hanging it.
    for (int i = 0; i < 1000 && !req->IsDone(); ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(req->IsDone());
    ASSERT_FALSE(req->HasError()) << req->Error();
    // Read after the frame has run, as settledAt is in the replay, so the two numbers are
    // comparable.
    answeredAt = engine.GetTime().frameCount;
    body = req->Bytes();
    frame();
    ASSERT_TRUE(recorder.Finish());
  }  // the server stops here

  std::string error;
  auto recording = engine::ReplayReader::Read(file, &error);
  ASSERT_TRUE(recording) << error;
  engine::Engine replay;
  engine::ReplayPlayer player(replay, std::move(*recording));
  // The same URL is requested before the first replayed frame, as it was before the first recorded
  // one. Nothing listens there any more, so the answer can only come from the recording.
  auto req = WebRequest::Get(url, 5);
  std::optional<int64_t> settledAt;
  while (!player.Done()) {
    player.BeforeFrame();
    replay.RunFrame();
    player.AfterFrame();
    // Keeps only the first frame in which the request is seen done, since it stays done
    // afterwards.
    if (req->IsDone() && !settledAt) settledAt = replay.GetTime().frameCount;
  }
  // An empty optional equals no number, so a request that never settled fails here too.
  EXPECT_EQ(settledAt, answeredAt);
  EXPECT_EQ(req->Status(), 200);
  EXPECT_EQ(req->Bytes(), body);
  // The replay must also have run to its end without parting from the recording.
  EXPECT_FALSE(player.PartedAt());
}

}  // namespace
