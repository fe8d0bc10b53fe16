#include "engine/audio/audio_output.h"
#include "engine/media/sdl_media.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    for (auto& [key, chunk] : pitched_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Start(const AudioClip& clip, bool loop, float volume, float pitch) override {
    if (!Open()) return -1;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return -1;
    chunk = Pitched(clip, chunk, pitch);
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
      DropPitched(clip.Id().slot);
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

  // The clip resampled for a pitch, made once per clip and pitch step (0.05 from 0.5 to 2,
  // so at most 31 per clip) and freed with the clip's own chunk.
  Mix_Chunk* Pitched(const AudioClip& clip, Mix_Chunk* chunk, float pitch) {
    int step = int(std::lround(std::clamp(pitch, 0.5f, 2.0f) * 20));
    if (step == 20) return chunk;
    uint64_t key = (uint64_t(clip.Id().slot) << 8) | uint64_t(step);
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(nullptr, &format, &channels);
    if ((format != AUDIO_S16SYS) || channels <= 0) return chunk;
    const auto* in = reinterpret_cast<const int16_t*>(chunk->abuf);
    size_t frames = chunk->alen / (2 * size_t(channels));
    double speed = step / 20.0;
    size_t outFrames = size_t(double(frames) / speed);
    if (outFrames < 2 || frames < 2) return chunk;
    auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * 2 * size_t(channels)));
    auto* made = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !made) {
      SDL_free(out);
      SDL_free(made);
      return chunk;
    }
    for (size_t f = 0; f < outFrames; ++f) {
      double at = double(f) * speed;
      size_t i = std::min(size_t(at), frames - 2);
      double t = at - double(i);
      for (int c = 0; c < channels; ++c) {
        double a = in[i * channels + c], b = in[(i + 1) * channels + c];
        out[f * channels + c] = int16_t(std::lround(a + (b - a) * t));
      }
    }
    made->allocated = 1;
    made->abuf = reinterpret_cast<Uint8*>(out);
    made->alen = Uint32(outFrames * 2 * size_t(channels));
    made->volume = chunk->volume;
    pitched_[key] = made;
    return made;
  }
  void DropPitched(uint32_t slot) {
    for (auto it = pitched_.begin(); it != pitched_.end();)
      if (uint32_t(it->first >> 8) == slot) {
        Mix_FreeChunk(it->second);
        it = pitched_.erase(it);
      } else {
        ++it;
      }
  }

  bool dummy_;
  bool open_ = false;
  bool failed_ = false;
  // Decoded clips by object slot; the generation tells a reused slot from the same clip.
  std::unordered_map<uint32_t, Mix_Chunk*> chunks_;
  std::unordered_map<uint32_t, uint32_t> generation_;
  std::unordered_map<uint64_t, Mix_Chunk*> pitched_;
};

}  // namespace

std::unique_ptr<AudioOutput> SdlMakeMixerOutput(bool dummyDriver) {
  return std::make_unique<SdlMixerOutput>(dummyDriver);
}

}  // namespace engine
