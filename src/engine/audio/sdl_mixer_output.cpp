#include "engine/audio/audio_output.h"
#include "engine/audio/sdl_clip_chunks.h"
#include "engine/media/sdl_media.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

class SdlMixerOutput : public AudioOutput {
 public:
  explicit SdlMixerOutput(bool dummyDriver)
      : dummy_(dummyDriver), chunks_([this](SdlClipChunks::ClipKey clip) { OnDecoded(clip); }) {}
  ~SdlMixerOutput() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    chunks_.Clear();
    std::lock_guard lock(SdlClipChunks::DeviceMutex());
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Start(const AudioClip& clip, bool loop, float volume, float pitch) override {
    if (!Open()) return -1;
    SdlClipChunks::State state;
    Mix_Chunk* chunk = chunks_.Find(clip, &state);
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
    for (int c = 0; open_ && c < kChannels; ++c) n += Mix_Playing(c) && !Mix_Paused(c);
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

  bool Open() {
    if (open_ || failed_) return open_;
    std::lock_guard lock(SdlClipChunks::DeviceMutex());
    if (dummy_) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                   "); clips are recorded only");
      failed_ = true;
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, -1);
    open_ = true;
    return true;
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
  bool open_ = false;
  bool failed_ = false;
  SdlClipChunks chunks_;
  std::map<int, Play> plays_;  // by play number: waiting plays start in the order asked
  std::vector<int> owner_;     // by channel: the play that took it last, or -1
  int nextPlay_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> SdlMakeMixerOutput(bool dummyDriver) {
  return std::make_unique<SdlMixerOutput>(dummyDriver);
}

}  // namespace engine
