#pragma once
// File bytes to UTF-8 text: a UTF-8 byte-order mark is dropped, UTF-16 (either byte order,
// told by its mark) is converted; anything else is taken as UTF-8 as it stands.
#include <string>
#include <string_view>

namespace vuz {

class TextDecoding {
 public:
  static std::string ToUtf8(std::string_view bytes);
  // UTF-16 code units to UTF-8; unpaired surrogates and a dangling byte become U+FFFD.
  static std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
};

}  // namespace vuz
