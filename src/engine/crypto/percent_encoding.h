#pragma once
// Percent-encoding of every byte ("%" and two lower-case hexadecimal digits), and its
// reverse for query values.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PercentEncoding {
 public:
  // Every byte, letters and digits included; the result is three times as long.
  static std::string EncodeAll(std::string_view bytes);
  // "%XY" (either case) becomes its byte, other characters stay; a "%" not followed by two
  // hexadecimal digits gives none. "+" is kept as it is.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
