/*
 * Turns bytes into Base64 text and back, three bytes to four characters of six bits. Both
 * directions rest on one alphabet: encoding indexes it, decoding uses an inverse table built from
 * it at compile time. Decoding accepts only text that encoding could have produced, so no two
 * texts decode to the same bytes.
 */
#include "engine/crypto/base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr const char* kAlphabet = Base64::kAlphabet;

// Characters outside the alphabet must map to -1, since 0 is a real digit ('A').
constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> r{};
  for (auto& v : r) v = -1;
  for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
  return r;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, and empty input gives
  // 0.
  out.resize((bytes.size() + 2) / 3 * 4);
  size_t o = 0, i = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
    out[o++] = kAlphabet[v >> 18];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = kAlphabet[(v >> 6) & 63];
    out[o++] = kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest) {
    uint32_t v = uint32_t(b[i]) << 16 | (rest == 2 ? uint32_t(b[i + 1]) << 8 : 0);
    out[o++] = kAlphabet[v >> 18];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out[o++] = '=';
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4) return std::nullopt;
  size_t pad = 0;
  // Reading the second last character is in range: a non-empty text has at least four here.
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      int d = 0;
      if (c == '=') {
        if (!last || k < 4 - pad) return std::nullopt;
      } else {
        d = kReverse[c];
        if (d < 0) return std::nullopt;
      }
      v = v << 6 | uint32_t(d);
    }
    out.push_back(char(v >> 16));
    if (last && pad == 2) {
      // "QQ==" gives 0x410000 and passes as "A"; "QR==" gives 0x411000, whose leftover bits are
      // not zero, and is refused.
      if (v & 0xFFFF) return std::nullopt;
      break;
    }
    out.push_back(char((v >> 8) & 0xFF));
    if (last && pad == 1) {
      if (v & 0xFF) return std::nullopt;
      break;
    }
    out.push_back(char(v & 0xFF));
  }
  return out;
}

}  // namespace engine
