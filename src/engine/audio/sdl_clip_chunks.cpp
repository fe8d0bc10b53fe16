/*
 * Turns clips into SDL_mixer chunks and owns the results, with one entry per object slot. Find
 * returns a chunk already held, decodes in the caller, or starts a job on the worker and reports
 * Decoding. That job reads and decodes the bytes and posts back to the main thread, where Arrive
 * stores the chunk through Keep and then calls the decoded_ callback. Pitched makes resampled
 * copies of a chunk on request, and they live as long as the slot's entry does.
 */
#include "engine/audio/sdl_clip_chunks.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/sdl_audio_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/web/web_client.h"

namespace engine {
namespace {

// The second argument of Mix_LoadWAV_RW makes it close the reader, also on failure. The caller
// owns the chunk.
Mix_Chunk* DecodeBytes(const std::vector<uint8_t>& bytes, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) *error = Mix_GetError();  // SDL keeps the error per thread
  return chunk;
}

void CannotDecode(const std::string& name, const std::string& error) {
  Log::Warning("audio: cannot decode \"" + name + "\": " + error);
}

uint32_t SlotOf(SdlClipChunks::ClipKey clip) {
  return uint32_t(clip >> 32);
}

}  // namespace

// One decode on the worker; shared by the job and the hand-back to the main thread, so that it
// ends (and frees a chunk nobody took) with the last of them, on whichever thread.
struct SdlClipChunks::Decode {
  ClipKey clip = 0;
  std::string name;
  AudioClip::Source source;
  Mix_Chunk* chunk = nullptr;
  std::string error;
  ~Decode() {
    // The chunk is still here only if Arrive did not take it. The lock is needed because the last
    // holder may let go on the worker.
    if (!chunk) return;
    std::lock_guard lock(SdlAudioDevice::Mutex());
    Mix_FreeChunk(chunk);
  }
};

SdlClipChunks::ClipKey SdlClipChunks::KeyOf(const AudioClip& clip) {
  // The slot fills the upper 32 bits and the generation the lower: slot 3, generation 2 gives
  // 0x300000002, from which SlotOf gets 3 back.
  return ClipKey(clip.Id().slot) << 32 | clip.Id().generation;
}

SdlClipChunks::SdlClipChunks(std::function<void(ClipKey)> decoded)
    : decoded_(std::move(decoded)), life_(std::make_shared<Life>(Life{this})) {}

SdlClipChunks::~SdlClipChunks() {
  Clear();
}

void SdlClipChunks::Clear() {
  for (auto& [slot, held] : chunks_) Mix_FreeChunk(held.chunk);
  for (auto& [key, chunk] : pitched_) Mix_FreeChunk(chunk);
  chunks_.clear();
  pitched_.clear();
  // With its entry gone, a decode that arrives later is ignored by Arrive, and its chunk is freed
  // with the Decode.
  inFlight_.clear();
}

Mix_Chunk* SdlClipChunks::Decoded(ClipKey clip) const {
  auto it = chunks_.find(SlotOf(clip));
  // The full key is compared because a slot can be reused: a chunk of an earlier generation must
  // not be played for the new clip.
  return it != chunks_.end() && it->second.clip == clip ? it->second.chunk : nullptr;
}

Mix_Chunk* SdlClipChunks::Find(const AudioClip& clip, bool deviceOpen, State* state) {
  const ClipKey key = KeyOf(clip);
  const uint32_t slot = SlotOf(key);
  *state = State::Ready;
  if (Mix_Chunk* chunk = Decoded(key)) return chunk;
  if (auto f = inFlight_.find(slot); f != inFlight_.end()) {
    if (f->second.clip == key && !f->second.decode.expired()) {
      *state = State::Decoding;
      return nullptr;
    }
    inFlight_.erase(f);  // another clip in the slot, or lost with the engine it went to
  }
  const AudioClip::Source& source = clip.Bytes();
  // Without an engine there is no worker to ask, so the clip decodes here whatever its size.
  if ((deviceOpen && source.size < kDecodeAtOnceBytes) || !Engine::HasCurrent()) {
    std::string error;
    auto bytes = source.Read(&error);
    Mix_Chunk* chunk = bytes ? DecodeBytes(*bytes, &error) : nullptr;
    if (!chunk) {
      CannotDecode(clip.Name(), error);
      *state = State::Failed;
      return nullptr;
    }
    Keep(key, chunk);
    return chunk;
  }
  auto d = std::make_shared<Decode>();
  d->clip = key;
  d->name = clip.Name();
  d->source = source;
  // Only a weak reference is kept, so that it expires if the job is dropped unrun; Find then
  // starts the decode afresh instead of waiting forever.
  inFlight_[slot] = InFlight{key, d};
  WebClient& web = WebClient::Current();
  // The job holds the Decode strongly but this object weakly: once the object is destroyed, the
  // hand-back finds life expired and does nothing.
  web.RunLocal([d, life = std::weak_ptr<Life>(life_), &web](LocalReader&) {
    if (auto bytes = d->source.Read(&d->error)) {
      // Without a device (it failed to open, or closed meanwhile) the output has said why.
      std::lock_guard lock(SdlAudioDevice::Mutex());
      if (SdlAudioDevice::IsOpenLocked()) d->chunk = DecodeBytes(*bytes, &d->error);
      // Comes after DecodeBytes has copied the error text into d->error, since this call frees
      // SDL's own copy.
      SdlAudioDevice::ReleaseThreadData();
    }
    web.PostToMain([d, life] {
      if (auto l = life.lock()) l->owner->Arrive(*d);
    });
  });
  *state = State::Decoding;
  return nullptr;
}

void SdlClipChunks::Arrive(Decode& d) {
  auto f = inFlight_.find(SlotOf(d.clip));
  if (f == inFlight_.end() || f->second.clip != d.clip) return;  // not wanted any more
  // The entry goes and the chunk is stored before decoded_ runs, so that a lookup from the
  // callback sees the final result and not a decode in progress.
  inFlight_.erase(f);
  // Taking the chunk out leaves nullptr in the Decode, whose destructor would otherwise free it a
  // second time.
  if (d.chunk)
    Keep(d.clip, std::exchange(d.chunk, nullptr));
  else if (!d.error.empty())
    CannotDecode(d.name, d.error);
  decoded_(d.clip);
}

void SdlClipChunks::Keep(ClipKey clip, Mix_Chunk* chunk) {
  const uint32_t slot = SlotOf(clip);
  if (auto it = chunks_.find(slot); it != chunks_.end()) {
    Mix_FreeChunk(it->second.chunk);  // a clip that had this slot before
    // Pitched copies are keyed by slot without the generation, so copies of the former clip would
    // be found for the new one if they stayed.
    DropPitched(slot);
  }
  chunks_[slot] = Held{clip, chunk};
}

// At most 31 copies per clip: steps of 0.05 from 0.5 to 2.
Mix_Chunk* SdlClipChunks::Pitched(ClipKey clip, Mix_Chunk* chunk, float pitch) {
  // Pitch 1.5 gives step 30. Pitch 1.02 rounds to step 20, which is the clip as recorded and needs
  // no copy.
  int step = int(std::lround(std::clamp(pitch, 0.5f, 2.0f) * 20));
  if (step == 20) return chunk;
  // Steps run from 10 to 40 and so fit in the low 8 bits, below the slot; DropPitched shifts by
  // the same 8 to get the slot back.
  uint64_t key = (uint64_t(SlotOf(clip)) << 8) | uint64_t(step);
  if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(nullptr, &format, &channels);
  // The loop below reads 16-bit samples in native byte order; for other formats the clip plays
  // unpitched.
  if ((format != AUDIO_S16SYS) || channels <= 0) return chunk;
  const auto* in = reinterpret_cast<const int16_t*>(chunk->abuf);
  size_t frames = chunk->alen / (2 * size_t(channels));
  double speed = step / 20.0;
  // 3000 frames at speed 1.5 become 2000.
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
    // Capped at the last frame but one, because the blend also reads frame i + 1. At speed 0.5,
    // output frame 1 lies at 0.5, halfway between input frames 0 and 1.
    size_t i = std::min(size_t(at), frames - 2);
    double t = at - double(i);
    for (int c = 0; c < channels; ++c) {
      double a = in[i * channels + c], b = in[(i + 1) * channels + c];
      out[f * channels + c] = int16_t(std::lround(a + (b - a) * t));
    }
  }
  // Tells Mix_FreeChunk to free the sample buffer along with the chunk; both come from SDL_malloc
  // to match.
  made->allocated = 1;
  made->abuf = reinterpret_cast<Uint8*>(out);
  made->alen = Uint32(outFrames * 2 * size_t(channels));
  made->volume = chunk->volume;
  pitched_[key] = made;
  return made;
}

void SdlClipChunks::DropPitched(uint32_t slot) {
  for (auto it = pitched_.begin(); it != pitched_.end();)
    if (uint32_t(it->first >> 8) == slot) {
      Mix_FreeChunk(it->second);
      // erase returns the next entry, so the iterator advances by itself only in the other branch.
      it = pitched_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace engine
