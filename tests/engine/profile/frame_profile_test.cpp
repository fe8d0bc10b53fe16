// The frame profile: the loop's phases cover the whole frame, the window's figures, the trace
// file and the live-object census.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "engine/profile/frame_profile.h"
#include "engine/profile/object_census.h"
#include "engine/profile/profile_window.h"
#include "engine/profile/trace_recorder.h"
#include "support/temp_dir.h"

namespace {

using engine::FramePhase;
using engine::FrameTimes;

// A frame callback that takes a known while, so the update phase must show it.
class SpinningUpdate : public engine::Component {
 public:
  // Spins for 200'000 ns on the profile's own clock instead of sleeping, so the phase that holds
  // this call can't be measured as shorter than that.
  void Update() override {
    int64_t until = engine::FrameProfile::NowNs() + 200'000;
    while (engine::FrameProfile::NowNs() < until) {
    }
  }
};

TEST(FrameProfile, TheLoopsPhasesAddUpToTheFrameAndLandWhereTheWorkIs) {
  engine::Engine e;
  auto* go = engine::SceneObject::Create("busy");
  go->AddComponent<SpinningUpdate>();
  engine::FrameProfile profile;
  std::vector<FrameTimes> frames;
  profile.AddSink([&](const FrameTimes& f) { frames.push_back(f); });
  e.RunFrame();  // no profile attached: nothing recorded
  e.SetProfile(&profile);
  e.RunFrames(3);
  // Detaching must stop the recording at once. Of the five frames run here, only the three between
  // the two SetProfile calls may reach the sink.
  e.SetProfile(nullptr);
  e.RunFrame();
  ASSERT_EQ(frames.size(), 3u);
  for (const FrameTimes& f : frames) {
    int64_t sum = 0;
    for (int64_t ns : f.phaseNs) sum += ns;
    EXPECT_LE(sum, f.totalNs);
    // The phases may leave at most 5% of the frame unaccounted for, which allows for the small
    // gaps between them.
    EXPECT_GE(double(sum), 0.95 * double(f.totalNs));
    EXPECT_GE(f.phaseNs[size_t(FramePhase::Update)], 200'000);
    // The scene gives the renderer next to nothing to do, so a render time this long would mean
    // the spin was charged to the wrong phase.
    EXPECT_LT(f.phaseNs[size_t(FramePhase::Render)], 200'000);
  }
  // Three frames in a row, whatever number the first one has: the last is two further on.
  EXPECT_EQ(frames[0].frame + 2, frames[2].frame);
}

TEST(FrameProfile, AnOuterFrameTakesTheEnginesPhasesAndItsOwn) {
  engine::Engine e;
  engine::FrameProfile profile;
  int closed = 0;
  // The sink runs when a frame closes, so its expectation is checked only if that happens. The
  // counter proves that it did, exactly once.
  profile.AddSink([&](const FrameTimes& f) {
    ++closed;
    EXPECT_GT(f.phaseNs[size_t(FramePhase::Present)], 0);
  });
  e.SetProfile(&profile);
  ASSERT_TRUE(profile.BeginFrame(1));
  EXPECT_FALSE(profile.BeginFrame(1));  // already open: the engine's frame joins it
  e.RunFrame();
  // The engine's own frame ended inside the outer one, and that must not close it: only the
  // EndFrame below, by whoever opened the frame, reports it.
  EXPECT_EQ(closed, 0);
  // Must come before EndFrame, since the sink expects time in Present as soon as the frame closes.
  profile.EndPhase(FramePhase::Present);
  profile.EndFrame();
  EXPECT_EQ(closed, 1);
}

// Builds a frame by hand, in nanoseconds. The total is exactly the sum of the two phases, which
// the comparison of the means below relies on.
FrameTimes TimedFrame(int64_t n, int64_t updateNs, int64_t renderNs) {
  FrameTimes f;
  f.frame = n;
  f.phaseNs[size_t(FramePhase::Update)] = updateNs;
  f.phaseNs[size_t(FramePhase::Render)] = renderNs;
  f.totalNs = updateNs + renderNs;
  return f;
}

TEST(ProfileWindow, MedianPercentileMaximumAndTheSlowestFrame) {
  engine::ProfileWindow window;
  // 100 frames: update 1..100 µs, render a steady 2 µs; frame 37 hitches with 5 ms of render.
  for (int i = 1; i <= 100; ++i) window.Add(TimedFrame(i, i * 1000, i == 37 ? 5'000'000 : 2000));
  // The summary is in milliseconds, the input in nanoseconds: 5'000'000 becomes 5.0.
  auto s = window.TakeSummary();
  EXPECT_EQ(s["frames"], 100);
  // The median is a frame that was really measured, the 50th of 100, not the 50.5 µs halfway
  // between the middle two. The 99th percentile is likewise the 99th value.
  EXPECT_DOUBLE_EQ(s["phases"]["update"]["median"].get<double>(), 0.050);
  EXPECT_DOUBLE_EQ(s["phases"]["update"]["p99"].get<double>(), 0.099);
  EXPECT_DOUBLE_EQ(s["phases"]["update"]["max"].get<double>(), 0.100);
  // 1 + 2 + ... + 100 is 5050, so the mean is 50.5 µs.
  EXPECT_DOUBLE_EQ(s["phases"]["update"]["mean"].get<double>(), 0.0505);
  // A single hitch leaves the median at the steady 2 µs and shows only in the maximum and the
  // mean.
  EXPECT_DOUBLE_EQ(s["phases"]["render"]["median"].get<double>(), 0.002);
  EXPECT_DOUBLE_EQ(s["phases"]["render"]["max"].get<double>(), 5.0);
  EXPECT_EQ(s["slowest"]["frame"], 37);
  // Frame 37 spends 37 µs in update and 5000 µs in render, 5.037 ms together.
  EXPECT_DOUBLE_EQ(s["slowest"]["total"].get<double>(), 5.037);
  EXPECT_DOUBLE_EQ(s["slowest"]["phases"]["render"].get<double>(), 5.0);
  // The means add up to the frame's mean, as the phases add up to each frame.
  double sum = 0;
  for (auto& [name, stats] : s["phases"].items()) sum += stats["mean"].get<double>();
  // Update's 50.5 µs and render's (99 * 2 + 5000) / 100 = 51.98 µs make 102.48 µs. The tolerance
  // is 1 µs.
  EXPECT_NEAR(sum, s["total"]["mean"].get<double>(), 1e-3);
  // Taken: the next window starts empty.
  EXPECT_EQ(window.TakeSummary()["frames"], 0);
}

TEST(ProfileWindow, FramesPastTheCapStillCountForTheMaximaAndTheSlowest) {
  engine::ProfileWindow window;
  for (size_t i = 0; i < engine::ProfileWindow::kMaxFrames; ++i)
    window.Add(TimedFrame(int64_t(i), 1000, 0));
  // One frame past the cap and the slowest of all, so a window that simply dropped it would fail
  // each check below.
  window.Add(TimedFrame(999'999, 9'000'000, 0));
  auto s = window.TakeSummary();
  EXPECT_EQ(s["frames"], engine::ProfileWindow::kMaxFrames + 1);
  EXPECT_DOUBLE_EQ(s["total"]["max"].get<double>(), 9.0);
  EXPECT_EQ(s["slowest"]["frame"], 999'999);
}

TEST(TraceRecorder, WritesFramesWithTheirPhasesAndStartUpSpansAsTraceEvents) {
  testsupport::TempDir dir;
  const std::string file = dir / "trace.json";
  engine::Engine e;
  engine::FrameProfile profile;
  {
    engine::TraceRecorder trace(file, 60);
    // The sink holds a reference to the recorder, which dies at the end of this block while the
    // profile lives on. The profile is therefore detached from the engine before the block ends.
    profile.AddSink([&](const FrameTimes& f) { trace.OnFrame(f); });
    e.SetProfile(&profile);
    {
      // The span ends with its scope, so the inner braces close it before Finish writes the file.
      engine::TraceSpan span("extraction");
      e.RunFrames(2);
    }
    engine::TraceRecorder::EndSpan("never begun");  // ignored
    std::string error;
    ASSERT_TRUE(trace.Finish(&error)) << error;
    e.SetProfile(nullptr);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str());
  int frames = 0, extraction = 0, update = 0;
  for (auto& ev : doc["traceEvents"]) {
    // Metadata events describe the trace and have no duration, so they are passed over before the
    // checks on complete events.
    if (ev["ph"] == "M") continue;
    EXPECT_EQ(ev["ph"], "X");
    EXPECT_GE(ev["dur"].get<double>(), 0);
    // A comparison adds 0 or 1, so these lines count the events by name.
    frames += ev["name"] == "frame";
    update += ev["name"] == "update";
    if (ev["name"] == "extraction") {
      ++extraction;
      // The span has a track of its own, apart from the track of the frames it overlaps.
      EXPECT_EQ(ev["tid"], 2);
    }
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(update, 2);
  EXPECT_EQ(extraction, 1);
}

TEST(TraceRecorder, AFileThatCannotBeWrittenIsAnError) {
  // Constructing the recorder on a bad path does not fail by itself. The error comes out of
  // Finish, and its text names the path.
  engine::TraceRecorder trace("/nonexistent-folder/trace.json", 1);
  std::string error;
  EXPECT_FALSE(trace.Finish(&error));
  EXPECT_NE(error.find("/nonexistent-folder/trace.json"), std::string::npos);
}

TEST(ObjectCensus, CountsLiveObjectsPerClassAndForgetsDestroyedOnes) {
  engine::Engine e;
  // Looks up one class in a fresh census. A class that isn't listed counts as 0, and that return
  // needs the size_t cast to match the type of the other one.
  auto count = [](const std::string& name) {
    for (auto& [n, c] : engine::ObjectCensus::Take())
      if (n == name) return c;
    return size_t(0);
  };
  // Counts are compared with this starting figure, so objects already alive don't matter.
  size_t before = count("SpinningUpdate");
  std::vector<engine::SceneObject*> made;
  for (int i = 0; i < 5; ++i) made.push_back(engine::SceneObject::Create("b"));
  for (auto* go : made) go->AddComponent<SpinningUpdate>();
  EXPECT_EQ(count("SpinningUpdate"), before + 5);
  // Destroying the object takes its component along at once; no frame has to run before the next
  // count.
  engine::DestroyImmediate(made[0]);
  EXPECT_EQ(count("SpinningUpdate"), before + 4);
}

}  // namespace
