#include "engine/crypto/percent_base64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/crypto/base64.h"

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

}  // namespace

std::string PercentBase64::Encode(std::string_view bytes) {
  const size_t size = (bytes.size() + 2) / 3 * 12;
  std::string out(size + 2, '\0');
  char* o = out.data();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  // Four bytes read at a time where a fourth follows the group, as one big-endian number.
  for (; i + 4 <= bytes.size(); i += 3, o += 12) {
    uint32_t v;
    std::memcpy(&v, b + i, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    PutPair(o, kPairs[v >> 20]);
    PutPair(o + 6, kPairs[(v >> 8) & 0xFFF]);
  }
  for (; i + 3 <= bytes.size(); i += 3, o += 12) {
    uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
    PutPair(o, kPairs[v >> 12]);
    PutPair(o + 6, kPairs[v & 0xFFF]);
  }
  if (size_t rest = bytes.size() - i) {
    uint32_t v = uint32_t(b[i]) << 16 | (rest == 2 ? uint32_t(b[i + 1]) << 8 : 0);
    PutPair(o, kPairs[v >> 12]);
    PutPair(o + 6, kPairs[v & 0xFFF]);
    constexpr char kPad[] = "%3d";
    std::memcpy(o + 9, kPad, 3);
    if (rest == 1) std::memcpy(o + 6, kPad, 3);
  }
  out.resize(size);
  return out;
}

}  // namespace engine
