#pragma once
// The sealed query value shared with the analytics service: AES-CBC/PKCS#7 of the text's
// bytes under the key and IV texts' own bytes, standard Base64, then every byte of that
// percent-encoded. Open undoes the chain step by step.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vuz {

class SealError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PayloadSeal {
 public:
  // Throws engine::CipherError for a key or IV of the wrong length.
  static std::string Seal(std::string_view text, std::string_view key, std::string_view iv);
  // Seal of the value's compact JSON text, written without a copy of its own.
  static std::string SealJson(const nlohmann::ordered_json& value, std::string_view key,
                              std::string_view iv);
  // Throws SealError naming the step that failed (percent, Base64, cipher).
  static std::string Open(std::string_view sealed, std::string_view key, std::string_view iv);
};

}  // namespace vuz
