/*
 * Turns bytes into percent-encoded text and back, with a table of hexadecimal digits one way and
 * HexValue the other.
 */
#include "engine/crypto/percent_encoding.h"

namespace engine {
namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string PercentEncoding::EncodeAll(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Filled with '%' up front, so the loop writes only the two digits of each triple: 'A' (0x41)
  // becomes "%41".
  std::string out(bytes.size() * 3, '%');
  char* o = out.data();
  for (unsigned char c : bytes) {
    o[1] = kHex[c >> 4];
    o[2] = kHex[c & 15];
    o += 3;
  }
  return out;
}

std::optional<std::string> PercentEncoding::Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 3 + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must exist: for "%4", 0 + 2 >= 2 gives none.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(char(hi << 4 | lo));
    i += 2;
  }
  return out;
}

}  // namespace engine
