// Audio sources on the SDL mixer's dummy driver, observed through the play record.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"
#include "support/wav_file.h"

namespace {

using engine::AudioMixer;
using engine::VoiceState;

// Play records are static and outlive a test, so the fixture clears them first; the record sizes
// checked below count this test's plays.
class AudioSourceTest : public testsupport::EngineTest {
 protected:
  AudioSourceTest() { AudioMixer::ClearRecord(); }
  // The caller owns the clip, while a source is handed a bare pointer, so the test has to keep the
  // result alive as long as it should be heard.
  std::unique_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
    std::string wav = testsupport::WavBytes(seconds);
    return engine::AudioClip::FromBytes(name, std::vector<uint8_t>(wav.begin(), wav.end()),
                                        nullptr);
  }
};

TEST_F(AudioSourceTest, PlayPauseResumeStopAreRecordedAndTheDeviceOpens) {
  auto clip = Clip("bg1", 0.5);
  auto* source = engine::SceneObject::Create("Player")->AddComponent<engine::AudioSource>();
  source->SetClip(clip.get());
  source->loop = true;
  source->Play();
  // 60 frames of 1/60 s make one second, twice the length of the 0.5 s clip.
  engine.RunFrames(60);  // a looping clip goes on past its end
  EXPECT_TRUE(source->IsPlaying());
  source->Pause();
  EXPECT_EQ(AudioMixer::Record().back().state, VoiceState::Paused);
  source->UnPause();
  EXPECT_EQ(AudioMixer::Record().back().state, VoiceState::Playing);
  source->Stop();
  // One Play leaves one entry: Pause, UnPause and Stop changed its state in place and added
  // nothing.
  auto record = AudioMixer::Record();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].clip, "bg1");
  EXPECT_TRUE(record[0].loop);
  EXPECT_EQ(record[0].state, VoiceState::Stopped);
  EXPECT_FALSE(log->Contains("no sound device"));
  EXPECT_FALSE(log->Contains("cannot decode"));
}

TEST_F(AudioSourceTest, OneShotAtAPointIsRemovedWhenItsClipEnds) {
  auto clip = Clip("boom", 0.25);
  engine::AudioSource::PlayClipAtPoint(clip.get(), {1, 2, 3});
  ASSERT_NE(engine::SceneObject::Find("One shot audio"), nullptr);
  auto record = AudioMixer::Record();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_TRUE(record[0].oneShot);
  EXPECT_EQ(record[0].position.y, 2);
  // 10 frames are about 0.17 s, short of the 0.25 s clip, so the helper object must still be
  // there.
  engine.RunFrames(10);
  EXPECT_NE(engine::SceneObject::Find("One shot audio"), nullptr);
  engine.RunFrames(10);  // 20 frames: past a quarter of a second
  EXPECT_EQ(engine::SceneObject::Find("One shot audio"), nullptr);
  // The record outlives the removed object and keeps its final state.
  EXPECT_EQ(AudioMixer::Record()[0].state, VoiceState::Stopped);
  // A destroyed clip leaves a non-looping player stopped too.
  auto* source = engine::SceneObject::Create("Player")->AddComponent<engine::AudioSource>();
  source->SetClip(clip.get());
  source->Play();
  // The source still points at this clip; the next frame has to notice that it is gone and stop.
  clip.reset();
  engine.RunFrame();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneClipSoundsAtMostTheCapAtOnceAndFreesItsPlacesAsCopiesEnd) {
  auto boom = Clip("boom", 0.25), hit = Clip("hit", 0.25);
  int started = 0;
  for (int i = 0; i < 10; ++i) started += engine::AudioSource::PlayClipAtPoint(boom.get(), {});
  EXPECT_EQ(started, engine::AudioSource::kMaxOneShotsPerClip);
  EXPECT_TRUE(engine::AudioSource::PlayClipAtPoint(hit.get(), {}));  // another clip has its own
  engine.RunFrames(20);                                              // the copies have ended
  EXPECT_TRUE(engine::AudioSource::PlayClipAtPoint(boom.get(), {}));
  engine.RunFrames(20);
}

// The device plays a resampled copy; the source's clock runs at the pitch too.
TEST_F(AudioSourceTest, APitchedClipSoundsOnTheDeviceAndEndsAtItsPitchedLength) {
  auto clip = Clip("chime", 0.5);
  auto* source = engine::SceneObject::Create("Player")->AddComponent<engine::AudioSource>();
  source->SetClip(clip.get());
  // Given and played: out-of-range and NaN pitches are kept in bounds.
  for (auto [given, played] : std::vector<std::pair<float, float>>{
           {2, 2}, {0.5f, 0.5f}, {2, 2}, {7, 2}, {0.1f, 0.5f}, {std::nanf(""), 1}}) {
    source->pitch = given;
    source->Play();
    EXPECT_FLOAT_EQ(AudioMixer::Record().back().pitch, played) << given;
  }
  source->pitch = 2;
  source->Play();
  engine.RunFrames(12);  // 0.2 s: a 0.5 s clip at twice the speed still sounds
  EXPECT_TRUE(source->IsPlaying());
  engine.RunFrames(6);  // 0.3 s: past its 0.25 s
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(log->Contains("cannot decode"));
}

// The device opens on the engine's worker with the first play, and a long clip (16 KiB or
// more) decodes there too: asked between frames, either sounds two frames later (the first
// frame's end waits for the worker, the second takes its result), and what is asked of its
// player meanwhile holds. Once the device is open, a short clip sounds at once.
TEST_F(AudioSourceTest, ALongClipSoundsWhenDecodedAndWhatWasAskedMeanwhileHolds) {
  auto shortClip = Clip("hit", 0.5), other = Clip("click", 0.5);
  auto* player = engine::SceneObject::Create("Effects")->AddComponent<engine::AudioSource>();
  player->SetClip(shortClip.get());
  player->loop = true;
  player->Play();
  engine.RunFrames(2);
  EXPECT_EQ(AudioMixer::Sounding(), 1);
  player->SetClip(other.get());
  player->Play();
  EXPECT_EQ(AudioMixer::Sounding(), 1);
  player->Stop();

  enum class Meanwhile { Nothing, AnotherPlay, Pause, Stop, DestroyOwner, DestroyClip };
  struct Case {
    Meanwhile what;
    int sounding;  // two frames later
  };
  for (const Case& c : {Case{Meanwhile::Nothing, 1}, Case{Meanwhile::AnotherPlay, 2},
                        Case{Meanwhile::Pause, 0}, Case{Meanwhile::Stop, 0},
                        Case{Meanwhile::DestroyOwner, 0}, Case{Meanwhile::DestroyClip, 0}}) {
    SCOPED_TRACE(int(c.what));
    auto clip = Clip("music", 3);  // 24 KB
    auto* object = engine::SceneObject::Create("Music");
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(clip.get());
    source->loop = true;
    source->Play();
    EXPECT_EQ(AudioMixer::Sounding(), 0);
    switch (c.what) {
      case Meanwhile::Nothing:
        break;
      case Meanwhile::AnotherPlay:
        AudioMixer::Play(*clip, true, 1, {}, false);
        break;
      case Meanwhile::Pause:
        source->Pause();
        break;
      case Meanwhile::Stop:
        source->Stop();
        break;
      case Meanwhile::DestroyOwner:
        engine::Destroy(object);
        break;
      case Meanwhile::DestroyClip:
        clip.reset();
        break;
    }
    engine.RunFrames(2);
    EXPECT_EQ(AudioMixer::Sounding(), c.sounding);
    if (c.what == Meanwhile::Pause) {  // paused before it started: the resume starts it
      source->UnPause();
      EXPECT_EQ(AudioMixer::Sounding(), 1);
    }
    if (c.what == Meanwhile::Stop) {  // the decoded clip is kept: it starts at once now
      source->Play();
      EXPECT_EQ(AudioMixer::Sounding(), 1);
    }
    AudioMixer::ClearRecord();
    if (c.what != Meanwhile::DestroyOwner) engine::Destroy(object);
    engine.RunFrame();
  }
  EXPECT_FALSE(log->Contains("cannot decode"));
}

// A voice that has ended on the device leaves its channel to the next play; stopping the
// ended voice afterwards does not silence that play.
TEST_F(AudioSourceTest, StoppingAnEndedVoiceLeavesTheNextPlayOnItsChannel) {
  auto blip = Clip("blip", 0.05), hum = Clip("hum", 0.5);
  AudioMixer::Stop(AudioMixer::Play(*hum, false, 1, {}, true));
  engine.RunFrames(2);  // the device is open from here on
  int ended = AudioMixer::Play(*blip, false, 1, {}, true);
  EXPECT_EQ(AudioMixer::Sounding(), 1);
  for (int i = 0; i < 100 && AudioMixer::Sounding() > 0; ++i)  // the device plays in real time
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(AudioMixer::Sounding(), 0);
  AudioMixer::Play(*hum, true, 1, {}, false);
  AudioMixer::Stop(ended);
  EXPECT_EQ(AudioMixer::Sounding(), 1);
}

TEST_F(AudioSourceTest, NoClipPlaysNothing) {
  auto* source = engine::SceneObject::Create("Player")->AddComponent<engine::AudioSource>();
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  // A null clip must leave neither a play record nor a helper object behind.
  engine::AudioSource::PlayClipAtPoint(nullptr, {});
  engine.RunFrame();
  EXPECT_TRUE(AudioMixer::Record().empty());
  EXPECT_EQ(engine::SceneObject::Find("One shot audio"), nullptr);
}

// What reaches the device: the channels that are sounding or paused.
class ChannelLedger : public engine::AudioOutput {
 public:
  explicit ChannelLedger(std::map<int, std::string>* channels) : channels_(channels) {}
  int Start(const engine::AudioClip&, bool, float, float) override {
    (*channels_)[next_] = "playing";
    return next_++;
  }
  void Pause(int channel) override { (*channels_)[channel] = "paused"; }
  void Resume(int channel) override { (*channels_)[channel] = "playing"; }
  void Stop(int channel) override { channels_->erase(channel); }
  int Sounding() const override {
    return int(std::count_if(channels_->begin(), channels_->end(),
                             [](auto& c) { return c.second == "playing"; }));
  }

 private:
  std::map<int, std::string>* channels_;
  int next_ = 0;
};

// The record keeps only the last plays, while a voice older than all of them still pauses,
// resumes and stops; ids are not reused after the record is cleared.
TEST_F(AudioSourceTest, TheRecordKeepsTheLastPlaysAndOlderVoicesStayUnderControl) {
  std::map<int, std::string> channels;
  AudioMixer::SetOutput(std::make_unique<ChannelLedger>(&channels));
  auto music = Clip("bg1", 0.5), hit = Clip("hit", 0.1);
  auto* source = engine::SceneObject::Create("Player")->AddComponent<engine::AudioSource>();
  source->SetClip(music.get());
  source->loop = true;
  source->Play();
  const size_t plays = AudioMixer::kRecordLimit + 40;
  for (size_t k = 0; k < plays; ++k)
    AudioMixer::Stop(AudioMixer::Play(*hit, false, 1, {float(k), 0, 0}, true));
  auto record = AudioMixer::Record();
  ASSERT_EQ(record.size(), AudioMixer::kRecordLimit);
  EXPECT_EQ(record.front().position.x, float(plays - AudioMixer::kRecordLimit));
  EXPECT_EQ(record.back().position.x, float(plays - 1));
  EXPECT_EQ(record.back().state, VoiceState::Stopped);
  EXPECT_EQ(channels,
            (std::map<int, std::string>{{0, "playing"}}));  // the music, out of the record
  source->Pause();
  EXPECT_EQ(channels[0], "paused");
  source->UnPause();
  EXPECT_EQ(channels[0], "playing");
  source->Stop();
  EXPECT_TRUE(channels.empty());

  source->Play();
  int stale = AudioMixer::Play(*hit, false, 1, {}, true);
  AudioMixer::ClearRecord();
  EXPECT_TRUE(channels.empty());
  int fresh = AudioMixer::Play(*hit, false, 1, {}, true);
  EXPECT_NE(fresh, stale);
  AudioMixer::Stop(stale);  // a voice from before the clearing touches nothing now
  EXPECT_EQ(AudioMixer::Record().size(), 1u);
  EXPECT_EQ(AudioMixer::Record()[0].state, VoiceState::Playing);
  AudioMixer::ClearRecord();
  AudioMixer::UseDefaultOutput();
}

}  // namespace
