#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Base64 {
 public:
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

  static std::string Encode(std::string_view bytes);
  // Strict: only the alphabet, the length a multiple of four, padding only at the end and
  // unused bits zero. Anything else (white space too) gives none.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
