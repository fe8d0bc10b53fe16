/*
 * Synthesises short effects and a looping tune, and packs samples as a WAV file. A sound function
 * adds Tone and Noise layers into one float buffer, in some cases scales it with Normalise, and
 * ends with Pcm, which turns it into 16-bit samples. Sounds pairs names with these functions, so
 * nothing is computed until a caller invokes make and hands the result to WaveFile.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Mixes a tone into `out` from `start` seconds: frequency sweeping f0 -> f1, exponential decay.
void Tone(std::vector<float>& out, float start, float seconds, float f0, float f1, float gain,
          float decay, bool square = false) {
  // Times become sample indices, 0.25 s being 11025. The buffer only grows and samples are added
  // to what is there, so layers may overlap and come in any order.
  size_t first = size_t(start * kSampleRate), n = size_t(seconds * kSampleRate);
  if (out.size() < first + n) out.resize(first + n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate;
    float f = f0 + (f1 - f0) * (float(i) / n);
    // The phase is summed step by step because the frequency moves: computing it as f times t
    // would give the wrong pitch during a sweep.
    phase += 2 * M_PI * f / kSampleRate;
    // A few harmonics give the tones a voice instead of a bare sine.
    float s =
        float(std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase)) / 1.25f;
    // Keeps only the sign of the wave, at a fixed level of 0.6.
    if (square) s = s >= 0 ? 0.6f : -0.6f;
    // Ramps up over 1/400 s, about 110 samples, because a sudden start would click.
    float attack = std::min(1.f, t * 400);
    out[first + i] += s * gain * attack * std::exp(-t * decay);
  }
}

void Noise(std::vector<float>& out, float start, float seconds, float gain, float decay,
           uint32_t seed) {
  size_t first = size_t(start * kSampleRate), n = size_t(seconds * kSampleRate);
  if (out.size() < first + n) out.resize(first + n);
  float low = 0;
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;  // a fixed sequence: the same file every build
    // The upper 24 bits of the seed map to the range from -1 up to just below 1.
    float white = float(seed >> 8) / float(1u << 24) * 2 - 1;
    // A simple low-pass: each step moves 35 percent of the way to the new value, which dulls the
    // hiss.
    low += (white - low) * 0.35f;
    out[first + i] += low * gain * std::exp(-float(i) / kSampleRate * decay);
  }
}

// Scales a sound so that its loudest sample is `peak` of full scale: overlapping copies of an
// effect then stay below clipping.
void Normalise(std::vector<float>& v, float peak) {
  float top = 0;
  for (float x : v) top = std::max(top, std::fabs(x));
  // Silence stays as it is, and the division by zero is avoided.
  if (top > 0)
    for (float& x : v) x *= peak / top;
}

std::vector<int16_t> Pcm(const std::vector<float>& v) {
  std::vector<int16_t> out(v.size());
  // Clamping first makes overlapping layers clip instead of wrapping round in 16 bits. A sample of
  // 0.5 becomes 16000, and full scale is 32000, just under the limit of 32767.
  for (size_t i = 0; i < v.size(); ++i)
    out[i] = int16_t(std::lround(std::clamp(v[i], -1.f, 1.f) * 32000));
  return out;
}

std::vector<int16_t> Shoot() {
  std::vector<float> v;
  // The decay has the tone down to about 6 percent by its end: 40 * 0.07 = 2.8, and exp(-2.8) is
  // 0.06.
  Tone(v, 0, 0.07f, 1100, 620, 0.25f, 40, true);
  return Pcm(v);
}
std::vector<int16_t> Hit() {
  std::vector<float> v;
  Noise(v, 0, 0.06f, 0.6f, 60, 7);
  Tone(v, 0, 0.05f, 300, 180, 0.3f, 50);
  return Pcm(v);
}
std::vector<int16_t> Boom() {
  std::vector<float> v;
  Noise(v, 0, 0.45f, 0.9f, 9, 11);
  Tone(v, 0, 0.35f, 120, 50, 0.5f, 10);
  // The gains of 0.9 and 0.5 can add up past full scale, so the scaling must come before Pcm
  // clips.
  Normalise(v, 0.22f);
  return Pcm(v);
}
std::vector<int16_t> Coin() {
  std::vector<float> v;
  Tone(v, 0, 0.09f, 988, 988, 0.35f, 12);
  Tone(v, 0.07f, 0.2f, 1319, 1319, 0.35f, 14);
  return Pcm(v);
}
std::vector<int16_t> Click() {
  std::vector<float> v;
  Tone(v, 0, 0.04f, 1800, 1200, 0.3f, 90);
  return Pcm(v);
}
std::vector<int16_t> GameOver() {
  std::vector<float> v;
  const float notes[] = {523, 440, 349, 262};
  // Notes start 0.18 s apart and last 0.3 s, so each rings into the next while sagging 2 percent
  // in pitch.
  for (int i = 0; i < 4; ++i) Tone(v, i * 0.18f, 0.3f, notes[i], notes[i] * 0.98f, 0.35f, 6);
  return Pcm(v);
}
std::vector<int16_t> Reward() {
  std::vector<float> v;
  const float notes[] = {523, 659, 784, 1047};
  for (int i = 0; i < 4; ++i) Tone(v, i * 0.09f, 0.25f, notes[i], notes[i], 0.3f, 8);
  return Pcm(v);
}
// A rising fanfare: a major arpeggio and its octave held together.
std::vector<int16_t> LevelUp() {
  std::vector<float> v;
  const float notes[] = {392, 494, 587, 784};
  // Later notes are shorter, so they end almost together: note 0 at 0.50 s, note 3 at 0.24 + 0.32
  // = 0.56 s.
  for (int i = 0; i < 4; ++i) Tone(v, i * 0.08f, 0.5f - i * 0.06f, notes[i], notes[i], 0.22f, 5);
  Tone(v, 0.32f, 0.5f, 1568, 1568, 0.08f, 6);
  Normalise(v, 0.5f);
  return Pcm(v);
}
// Eight seconds that loop: an arpeggio over four chords, soft.
std::vector<int16_t> Music() {
  std::vector<float> v(size_t(8 * kSampleRate));
  const float chords[4][3] = {{262, 330, 392}, {220, 262, 330}, {175, 220, 262}, {196, 247, 294}};
  for (int bar = 0; bar < 4; ++bar)
    for (int step = 0; step < 8; ++step) {
      // Steps 0 to 2 climb the chord, 3 to 5 repeat it an octave up, 6 and 7 start over: 262, 330,
      // 392, 524, 660, 784, 262, 330 in the first bar.
      float f = chords[bar][step % 3] * (step >= 3 && step < 6 ? 2.f : 1.f);
      Tone(v, bar * 2.f + step * 0.25f, 0.24f, f, f, 0.16f, 7);
    }
  for (int bar = 0; bar < 4; ++bar)
    Tone(v, bar * 2.f, 1.95f, chords[bar][0] / 2, chords[bar][0] / 2, 0.14f, 1.2f);
  // The last tone ends near 7.99 s, so this cuts no notes and pins the clip to four whole bars of
  // 2 s for the loop.
  v.resize(size_t(8 * kSampleRate));
  return Pcm(v);
}

// Lowest byte first, as RIFF requires, whatever the byte order of the machine.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

}  // namespace

const std::vector<SoundArt>& Sounds() {
  static const std::vector<SoundArt> all = {
      {"shoot", Shoot},   {"hit", Hit},     {"boom", Boom},
      {"coin", Coin},     {"click", Click}, {"gameover", GameOver},
      {"reward", Reward}, {"music", Music}, {"levelup", LevelUp},
  };
  return all;
}

std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  uint32_t data = uint32_t(samples.size() * 2);
  PutTag(b, "RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  Put32(b, 36 + data);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, kSampleRate);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
  // mono 16-bit and must change with it.
  Put32(b, kSampleRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, data);
  for (int16_t s : samples) Put16(b, uint16_t(s));
  return b;
}

}  // namespace artgen
