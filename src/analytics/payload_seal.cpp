/*
 * Chains cipher, Base64 and percent-encoding, and reverses them in Open.
 */
#include "analytics/payload_seal.h"

#include "engine/crypto/aes_cipher.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/percent_encoding.h"

namespace vuz {

std::string PayloadSeal::Seal(std::string_view text, std::string_view key, std::string_view iv) {
  // Base64 can contain +, / and =, which a query could misread without the outer encoding.
  return engine::PercentEncoding::EncodeAll(
      engine::Base64::Encode(engine::AesCipher::Encrypt(text, key, iv)));
}

std::string PayloadSeal::Open(std::string_view sealed, std::string_view key, std::string_view iv) {
  auto base64 = engine::PercentEncoding::Decode(sealed);
  if (!base64) throw SealError("bad percent-encoding");
  auto cipher = engine::Base64::Decode(*base64);
  if (!cipher) throw SealError("not Base64");
  try {
    return engine::AesCipher::Decrypt(*cipher, key, iv);
  } catch (const engine::CipherError& e) {
    // Rethrown so that Open reports a cipher failure with the same type as its other steps.
    throw SealError(e.what());
  }
}

}  // namespace vuz
