#include "engine/audio/audio_output.h"
#include "engine/media/sdl_media.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/log/log.h"

namespace engine {
namespace {

class SdlMixerOutput : public AudioOutput {
 public:
  explicit SdlMixerOutput(bool dummyDriver) : dummy_(dummyDriver) {}
  ~SdlMixerOutput() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Start(const AudioClip& clip, bool loop, float volume) override {
    if (!Open()) return -1;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      Log::Warning(std::string("audio: no free channel for \"") + clip.Name() + "\"");
      return -1;
    }
    Mix_Volume(channel, int(volume * MIX_MAX_VOLUME));
    return channel;
  }
  void Pause(int channel) override {
    if (open_ && channel >= 0) Mix_Pause(channel);
  }
  void Resume(int channel) override {
    if (open_ && channel >= 0) Mix_Resume(channel);
  }
  void Stop(int channel) override {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
  }

 private:
  bool Open() {
    if (open_ || failed_) return open_;
    if (dummy_) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                   "); clips are recorded only");
      failed_ = true;
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
  }

  Mix_Chunk* ChunkOf(const AudioClip& clip) {
    auto it = chunks_.find(clip.Id().slot);
    if (it != chunks_.end() && generation_[clip.Id().slot] == clip.Id().generation)
      return it->second;
    if (it != chunks_.end()) {
      Mix_FreeChunk(it->second);
      chunks_.erase(it);
    }
    const auto& bytes = clip.Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      Log::Warning(std::string("audio: cannot decode \"") + clip.Name() + "\": " + Mix_GetError());
      return nullptr;
    }
    chunks_[clip.Id().slot] = chunk;
    generation_[clip.Id().slot] = clip.Id().generation;
    return chunk;
  }

  bool dummy_;
  bool open_ = false;
  bool failed_ = false;
  // Decoded clips by object slot; the generation tells a reused slot from the same clip.
  std::unordered_map<uint32_t, Mix_Chunk*> chunks_;
  std::unordered_map<uint32_t, uint32_t> generation_;
};

}  // namespace

std::unique_ptr<AudioOutput> SdlMakeMixerOutput(bool dummyDriver) {
  return std::make_unique<SdlMixerOutput>(dummyDriver);
}

}  // namespace engine
