#include "engine/crypto/percent_base64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/crypto/base64.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The six bytes "%xy%zw" of each pair of Base64 digits (twelve bits of input), in the low
// bytes of a number whose bytes lie lowest first in memory: a group of three input bytes is
// then two lookups and two eight-byte stores, the second overwriting the first one's spare
// bytes. 32 KiB, built when compiling.
constexpr uint64_t EscapedPair(unsigned pair) {
  uint64_t bytes = 0;
  int shift = 0;
  for (unsigned digit : {pair >> 6, pair & 63u}) {
    auto c = static_cast<unsigned char>(Base64::kAlphabet[digit]);
    for (char b : {'%', kHex[c >> 4], kHex[c & 15]}) {
      bytes |= uint64_t(static_cast<unsigned char>(b)) << shift;
      shift += 8;
    }
  }
  return bytes;
}
constexpr std::array<uint64_t, 4096> MakePairs() {
  std::array<uint64_t, 4096> t{};
  for (unsigned i = 0; i < 4096; ++i) t[i] = EscapedPair(i);
  return t;
}
constexpr std::array<uint64_t, 4096> kPairs = MakePairs();

// Six bytes of a pair at `o`; eight are written, so two spare bytes must follow.
inline void PutPair(char* o, uint64_t pair) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(o, &pair, 8);
  } else {
    for (int k = 0; k < 6; ++k) o[k] = char(pair >> (8 * k) & 0xFF);
  }
}

#if defined(__x86_64__)
// Byte masks of one 16-byte lane's 48 bytes of output: for output vector k, byte p, the
// digit whose high hex digit (or low one) goes there, 0x80 (a zero) elsewhere; '%' before each.
struct LaneMasks {
  alignas(32) unsigned char high[3][32], low[3][32], percent[3][32];
};
constexpr LaneMasks MakeLaneMasks() {
  LaneMasks m{};
  for (int k = 0; k < 3; ++k)
    for (int p = 0; p < 32; ++p) {
      int q = 16 * k + p % 16, digit = q / 3, r = q % 3;
      m.high[k][p] = r == 1 ? static_cast<unsigned char>(digit) : 0x80;
      m.low[k][p] = r == 2 ? static_cast<unsigned char>(digit) : 0x80;
      m.percent[k][p] = r == 0 ? '%' : 0;
    }
  return m;
}
constexpr LaneMasks kLaneMasks = MakeLaneMasks();

[[gnu::target("avx2")]] inline __m256i Load(const unsigned char (&bytes)[32]) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

// 24 input bytes (12 per 128-bit lane) to 96 output bytes per step, while 28 can be read.
// The Base64 digits come from the usual shuffle and multiply split of each group of three
// bytes; a digit's character is the digit plus an offset looked up by its range.
// Returns the input bytes done.
[[gnu::target("avx2")]] size_t EncodeWide(const unsigned char* b, size_t n, char* o) {
  const __m256i arrange = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0,
                                           2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  const __m256i offsets =
      _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                       '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                       'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                       '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  const __m256i hex = _mm256_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b',
                                       'c', 'd', 'e', 'f', '0', '1', '2', '3', '4', '5', '6', '7',
                                       '8', '9', 'a', 'b', 'c', 'd', 'e', 'f');
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  size_t i = 0;
  for (; i + 28 <= n; i += 24, o += 96) {
    __m256i in = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 12)), 1);
    in = _mm256_shuffle_epi8(in, arrange);
    __m256i digits =
        _mm256_or_si256(_mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0fc0fc00)),
                                           _mm256_set1_epi32(0x04000040)),
                        _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003f03f0)),
                                           _mm256_set1_epi32(0x01000010)));
    // 0-25 to 13, 26-51 to 0, 52-63 to 1-12: the index of the digit's offset.
    __m256i range = _mm256_subs_epu8(digits, _mm256_set1_epi8(51));
    range = _mm256_or_si256(range, _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(26), digits),
                                                    _mm256_set1_epi8(13)));
    __m256i chars = _mm256_add_epi8(digits, _mm256_shuffle_epi8(offsets, range));
    // Characters are below 0x80, so the high digit is 2-7 and needs no table.
    __m256i high = _mm256_add_epi8(_mm256_and_si256(_mm256_srli_epi16(chars, 4), nibble),
                                   _mm256_set1_epi8('0'));
    __m256i low = _mm256_shuffle_epi8(hex, _mm256_and_si256(chars, nibble));
    for (int k = 0; k < 3; ++k) {
      __m256i v =
          _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(high, Load(kLaneMasks.high[k])),
                                          _mm256_shuffle_epi8(low, Load(kLaneMasks.low[k]))),
                          Load(kLaneMasks.percent[k]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16 * k), _mm256_castsi256_si128(v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 48 + 16 * k), _mm256_extracti128_si256(v, 1));
    }
  }
  return i;
}

// The byte permutes of the VBMI path: the input's groups of three spread to 32-bit words,
// the hex characters of each digit's character, and for each output vector where its bytes
// come from (below 64 the high characters, from 64 the low ones).
struct VbmiTables {
  alignas(64) unsigned char arrange[64], high[64], low[64], out[3][64];
  uint64_t percent[3];  // a bit per output byte that is '%'
};
constexpr VbmiTables MakeVbmiTables() {
  VbmiTables t{};
  for (int g = 0; g < 16; ++g) {  // group g's bytes b0 b1 b2 as the word b0 << 16 | b1 << 8 | b2
    t.arrange[4 * g] = static_cast<unsigned char>(3 * g + 2);
    t.arrange[4 * g + 1] = static_cast<unsigned char>(3 * g + 1);
    t.arrange[4 * g + 2] = static_cast<unsigned char>(3 * g);
    t.arrange[4 * g + 3] = 0;
  }
  for (int d = 0; d < 64; ++d) {
    auto c = static_cast<unsigned char>(Base64::kAlphabet[d]);
    t.high[d] = static_cast<unsigned char>(kHex[c >> 4]);
    t.low[d] = static_cast<unsigned char>(kHex[c & 15]);
  }
  for (int k = 0; k < 3; ++k)
    for (int p = 0; p < 64; ++p) {
      int q = 64 * k + p, digit = q / 3, r = q % 3;
      t.out[k][p] = static_cast<unsigned char>(r == 2 ? 64 + digit : digit);
      if (r == 0) t.percent[k] |= uint64_t(1) << p;
    }
  return t;
}
constexpr VbmiTables kVbmi = MakeVbmiTables();

// With AVX-512 VBMI's byte permutes: 48 input bytes to 192 output bytes per step, while 64
// can be read. Each group of three goes into a 32-bit word as one little-endian number, the
// four digits come out of one multishift, each digit's two hex characters out of two 64-entry
// lookups, and each output vector takes its bytes from both in one two-table permute.
// Returns the input bytes done.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] size_t EncodeVbmi(const unsigned char* b, size_t n,
                                                                 char* o) {
  const __m512i arrange = _mm512_load_si512(kVbmi.arrange), high = _mm512_load_si512(kVbmi.high),
                low = _mm512_load_si512(kVbmi.low);
  // Bit offsets of the digits in each 64-bit pair of words: 18, 12, 6, 0 in the low word,
  // 32 more in the high one.
  const __m512i offsets = _mm512_set1_epi64(
      int64_t(uint64_t(18) | uint64_t(12) << 8 | uint64_t(6) << 16 | uint64_t(0) << 24 |
              uint64_t(50) << 32 | uint64_t(44) << 40 | uint64_t(38) << 48 | uint64_t(32) << 56));
  const __m512i sixBits = _mm512_set1_epi8(0x3F), percent = _mm512_set1_epi8('%');
  // The zero-masked forms with every byte kept: the plain ones start from an undefined vector,
  // which GCC 12 takes for an uninitialized read.
  const __mmask64 all = _cvtu64_mask64(~uint64_t(0));
  size_t i = 0;
  for (; i + 64 <= n; i += 48, o += 192) {
    __m512i words = _mm512_maskz_permutexvar_epi8(all, arrange, _mm512_loadu_si512(b + i));
    __m512i digits =
        _mm512_and_si512(_mm512_maskz_multishift_epi64_epi8(all, offsets, words), sixBits);
    __m512i h = _mm512_maskz_permutexvar_epi8(all, digits, high),
            l = _mm512_maskz_permutexvar_epi8(all, digits, low);
    for (int k = 0; k < 3; ++k) {
      __m512i v = _mm512_permutex2var_epi8(h, _mm512_load_si512(kVbmi.out[k]), l);
      v = _mm512_mask_mov_epi8(v, _cvtu64_mask64(kVbmi.percent[k]), percent);
      _mm512_storeu_si512(o + 64 * k, v);
    }
  }
  return i;
}

enum class Width { kNone, kAvx2, kVbmi };
Width Widest() {
  static const Width w = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")
                             ? Width::kVbmi
                         : __builtin_cpu_supports("avx2") ? Width::kAvx2
                                                          : Width::kNone;
  return w;
}
#endif

// The groups of three from `i` on, and the padded last one.
void EncodeRest(const unsigned char* b, size_t n, size_t i, char* o) {
  // Four bytes read at a time where a fourth follows the group, as one big-endian number.
  for (; i + 4 <= n; i += 3, o += 12) {
    uint32_t v;
    std::memcpy(&v, b + i, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    PutPair(o, kPairs[v >> 20]);
    PutPair(o + 6, kPairs[(v >> 8) & 0xFFF]);
  }
  for (; i + 3 <= n; i += 3, o += 12) {
    uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
    PutPair(o, kPairs[v >> 12]);
    PutPair(o + 6, kPairs[v & 0xFFF]);
  }
  if (size_t rest = n - i) {
    uint32_t v = uint32_t(b[i]) << 16 | (rest == 2 ? uint32_t(b[i + 1]) << 8 : 0);
    PutPair(o, kPairs[v >> 12]);
    PutPair(o + 6, kPairs[v & 0xFFF]);
    constexpr char kPad[] = "%3d";
    std::memcpy(o + 9, kPad, 3);
    if (rest == 1) std::memcpy(o + 6, kPad, 3);
  }
}

std::string Encode(std::string_view bytes, bool wide) {
  const size_t size = (bytes.size() + 2) / 3 * 12;
  std::string out(size + 2, '\0');
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t done = 0;
#if defined(__x86_64__)
  const Width width = wide ? Widest() : Width::kNone;
  // VBMI leaves fewer than 64 bytes, of which AVX2 takes what it can.
  if (width == Width::kVbmi) done = EncodeVbmi(b, bytes.size(), out.data());
  if (width != Width::kNone)
    done += EncodeWide(b + done, bytes.size() - done, out.data() + done / 3 * 12);
#else
  (void)wide;
#endif
  EncodeRest(b, bytes.size(), done, out.data() + done / 3 * 12);
  out.resize(size);
  return out;
}

}  // namespace

std::string PercentBase64::Encode(std::string_view bytes) {
  return engine::Encode(bytes, true);
}

std::string PercentBase64::EncodePortable(std::string_view bytes) {
  return engine::Encode(bytes, false);
}

}  // namespace engine
