#pragma once
// The SDL mixer's decoded clips, by clip (object slot and generation), and their pitched
// copies. A clip of kDecodeAtOnceBytes or more decodes on the engine's worker (the thread of
// its web client, which runs the engine's local jobs) and is taken on the main thread in a
// later frame, so that no frame stalls on a long track; a shorter one (an effect that must
// sound with its event) decodes in the caller once the device is open. Main thread only.
#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/assets/audio_clip.h"

namespace engine {

class SdlClipChunks {
 public:
  static constexpr size_t kDecodeAtOnceBytes = 16 * 1024;
  using ClipKey = uint64_t;
  enum class State { Ready, Decoding, Failed };

  static ClipKey KeyOf(const AudioClip& clip);

  // `decoded` runs on the main thread when a decode on the worker has ended, with or without
  // a chunk (Find then tells which).
  explicit SdlClipChunks(std::function<void(ClipKey)> decoded);
  // Frees every chunk; a decode still on its way is freed when it arrives.
  ~SdlClipChunks();
  SdlClipChunks(const SdlClipChunks&) = delete;
  SdlClipChunks& operator=(const SdlClipChunks&) = delete;

  // The clip's chunk, or nullptr while it decodes (the decode starts here when none runs) or
  // when it cannot be decoded (logged). `deviceOpen` false: the device is being opened on the
  // worker, so every clip decodes there, after it.
  Mix_Chunk* Find(const AudioClip& clip, bool deviceOpen, State* state);
  // The decoded chunk of `clip`, or nullptr; starts nothing.
  Mix_Chunk* Decoded(ClipKey clip) const;
  // `chunk` (the clip's) resampled for `pitch`, made once per clip and pitch step.
  Mix_Chunk* Pitched(ClipKey clip, Mix_Chunk* chunk, float pitch);
  void Clear();

 private:
  struct Decode;
  struct Life {
    SdlClipChunks* owner;
  };
  struct Held {
    ClipKey clip;
    Mix_Chunk* chunk;
  };
  struct InFlight {
    ClipKey clip;
    std::weak_ptr<Decode> decode;  // expired without arriving: lost with its engine
  };

  void Arrive(Decode& d);
  void Keep(ClipKey clip, Mix_Chunk* chunk);
  void DropPitched(uint32_t slot);

  std::function<void(ClipKey)> decoded_;
  std::shared_ptr<Life> life_;
  std::unordered_map<uint32_t, Held> chunks_;
  std::unordered_map<uint32_t, InFlight> inFlight_;
  std::unordered_map<uint64_t, Mix_Chunk*> pitched_;  // by slot and pitch step
};

}  // namespace engine
