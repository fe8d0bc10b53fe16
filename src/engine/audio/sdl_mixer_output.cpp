#include "engine/audio/audio_output.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/audio/sdl_clip_chunks.h"
#include "engine/media/sdl_media.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/web/web_client.h"

namespace engine {
namespace {

constexpr int kChannels = SdlAudioDevice::kChannels;

class SdlMixerOutput : public AudioOutput {
 public:
  explicit SdlMixerOutput(bool dummyDriver)
      : dummy_(dummyDriver),
        chunks_([this](SdlClipChunks::ClipKey clip) { OnDecoded(clip); }),
        life_(std::make_shared<SdlMixerOutput*>(this)),
        wanted_(std::make_shared<bool>(true)) {}
  ~SdlMixerOutput() override {
    chunks_.Clear();
    std::lock_guard lock(SdlAudioDevice::Mutex());
    *wanted_ = false;  // an opening still queued on the worker does not happen
    SdlAudioDevice::CloseLocked();
  }

  int Start(const AudioClip& clip, bool loop, float volume, float pitch) override {
    // An opening lost with the engine it went to (its job dropped unrun) is asked again.
    if (device_ == Device::Opening && opening_.expired()) device_ = Device::Closed;
    if (device_ == Device::Closed) OpenDevice();
    if (device_ == Device::Failed) return -1;
    SdlClipChunks::State state;
    Mix_Chunk* chunk = chunks_.Find(clip, device_ == Device::Open, &state);
    if (state == SdlClipChunks::State::Failed) return -1;
    Play p{SdlClipChunks::KeyOf(clip), clip.Name(), loop, volume, pitch};
    const int id = nextPlay_++;
    if (chunk && !Begin(id, p, chunk)) return -1;
    plays_.emplace(id, std::move(p));
    return id;
  }
  void Pause(int play) override {
    Play* p = Find(play);
    if (!p) return;
    p->paused = true;
    if (Owns(play, *p)) Mix_Pause(p->channel);
  }
  void Resume(int play) override {
    Play* p = Find(play);
    if (!p) return;
    p->paused = false;
    if (Owns(play, *p))
      Mix_Resume(p->channel);
    else if (p->channel < 0)
      StartWaiting(play);  // paused before its clip was ready: it starts now, from the start
  }
  void Stop(int play) override {
    Play* p = Find(play);
    if (!p) return;
    if (Owns(play, *p)) Mix_HaltChannel(p->channel);
    plays_.erase(play);
  }
  int Sounding() const override {
    int n = 0;
    for (int c = 0; device_ == Device::Open && c < kChannels; ++c)
      n += Mix_Playing(c) && !Mix_Paused(c);
    return n;
  }

 private:
  // A play asked for: channel -1 until it starts (its clip decoding, or paused before that).
  struct Play {
    SdlClipChunks::ClipKey clip;
    std::string name;
    bool loop;
    float volume, pitch;
    bool paused = false;
    int channel = -1;
  };

  enum class Device { Closed, Opening, Open, Failed };

  // Opening the device takes a few hundred microseconds (SDL's audio thread, the mixer's
  // decoders), so it goes to the worker, and the plays asked meanwhile wait with their clips.
  void OpenDevice() {
    if (dummy_) setenv("SDL_AUDIODRIVER", "dummy", 0);  // here: the environment is not locked
    if (!Engine::HasCurrent()) {
      std::string error;
      std::lock_guard lock(SdlAudioDevice::Mutex());
      bool ok = SdlAudioDevice::OpenLocked(&error);
      Opened(ok, error);
      return;
    }
    device_ = Device::Opening;
    auto ticket = std::make_shared<int>(0);
    opening_ = ticket;
    WebClient& web = WebClient::Current();
    web.RunLocal([ticket, wanted = wanted_, life = std::weak_ptr<SdlMixerOutput*>(life_),
                  &web](LocalReader&) {
      std::string error;
      bool ok = false;
      {
        std::lock_guard lock(SdlAudioDevice::Mutex());
        if (*wanted) ok = SdlAudioDevice::OpenLocked(&error);
        SdlAudioDevice::ReleaseThreadData();
        if (!*wanted) return;
      }
      web.PostToMain([ticket, life, ok, error] {
        if (auto self = life.lock()) (*self)->Opened(ok, error);
      });
    });
  }
  void Opened(bool ok, const std::string& error) {
    if (!ok) {
      Log::Warning("audio: no sound device (" + error + "); clips are recorded only");
      device_ = Device::Failed;
      plays_.clear();
      return;
    }
    device_ = Device::Open;
    owner_.assign(SdlAudioDevice::kChannels, -1);
  }

  Play* Find(int play) {
    auto it = plays_.find(play);
    return it == plays_.end() ? nullptr : &it->second;
  }
  // Whether the play still has its channel: a channel a play has ended on may go to another.
  bool Owns(int play, const Play& p) const {
    return p.channel >= 0 && size_t(p.channel) < owner_.size() && owner_[size_t(p.channel)] == play;
  }

  // Puts `p` on a free channel; false when there is none (logged).
  bool Begin(int id, Play& p, Mix_Chunk* chunk) {
    int channel = Mix_PlayChannel(-1, chunks_.Pitched(p.clip, chunk, p.pitch), p.loop ? -1 : 0);
    if (channel < 0 || size_t(channel) >= owner_.size()) {
      if (channel >= 0) Mix_HaltChannel(channel);
      Log::Warning("audio: no free channel for \"" + p.name + "\"");
      return false;
    }
    Mix_Volume(channel, int(p.volume * MIX_MAX_VOLUME));
    // The play that had the channel before has ended.
    if (int before = owner_[size_t(channel)]; before >= 0 && before != id) plays_.erase(before);
    owner_[size_t(channel)] = id;
    p.channel = channel;
    return true;
  }

  void StartWaiting(int id) {
    Play& p = plays_.at(id);
    Mix_Chunk* chunk = chunks_.Decoded(p.clip);
    if (!chunk) return;  // still decoding
    if (!Begin(id, p, chunk)) plays_.erase(id);
  }

  // The plays of a decoded clip that wait for it start (paused ones wait for their resume);
  // those of a clip that could not be decoded end.
  void OnDecoded(SdlClipChunks::ClipKey clip) {
    const bool ready = chunks_.Decoded(clip) != nullptr;
    std::vector<int> waiting;
    for (auto& [id, p] : plays_)
      if (p.clip == clip && p.channel < 0) waiting.push_back(id);
    for (int id : waiting) {
      if (!ready)
        plays_.erase(id);
      else if (plays_.count(id) && !plays_.at(id).paused)
        StartWaiting(id);
    }
  }

  bool dummy_;
  Device device_ = Device::Closed;
  std::weak_ptr<int> opening_;  // expires when the opening's job and hand-back are gone
  SdlClipChunks chunks_;
  std::shared_ptr<SdlMixerOutput*> life_;  // the worker's hand-backs find the output through it
  std::shared_ptr<bool> wanted_;           // under the device lock
  std::map<int, Play> plays_;              // by play number: waiting plays start in the order asked
  std::vector<int> owner_;                 // by channel: the play that took it last, or -1
  int nextPlay_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> SdlMakeMixerOutput(bool dummyDriver) {
  return std::make_unique<SdlMixerOutput>(dummyDriver);
}

}  // namespace engine
