#pragma once
// The Base64 text of bytes with every one of its characters percent-encoded, written in one
// pass into one buffer: the same text as PercentEncoding::EncodeAll(Base64::Encode(bytes)),
// without the Base64 text in between.
#include <string>
#include <string_view>

namespace engine {

class PercentBase64 {
 public:
  // With vector instructions where the processor has them.
  static std::string Encode(std::string_view bytes);
  // The same text without them, as on a processor that lacks them.
  static std::string EncodePortable(std::string_view bytes);
};

}  // namespace engine
