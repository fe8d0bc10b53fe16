#pragma once
// Named character encodings through iconv, between UTF-8 text and the bytes of an encoding.
// Names are matched without regard to case: "utf-8"/"utf8", "ascii"/"us-ascii",
// "unicode"/"utf-16" (little-endian), "utf-16le", "utf-16be", "gb2312", "gbk", "gb18030",
// "iso-8859-1"/"latin1".
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TextEncoding {
 public:
  // The iconv name for an accepted encoding name, or none.
  static std::optional<std::string> Lookup(std::string_view name);
  // Throw EncodingError for a name not accepted; none when the text cannot be converted
  // (a character the encoding lacks, bytes that are not valid in it).
  static std::optional<std::string> FromUtf8(std::string_view name, std::string_view utf8);
  static std::optional<std::string> ToUtf8(std::string_view name, std::string_view bytes);
};

}  // namespace engine
