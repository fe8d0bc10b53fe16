#include "analytics/payload_seal.h"

#include "engine/crypto/aes_cipher.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/percent_base64.h"
#include "engine/crypto/percent_encoding.h"
#include "engine/text/compact_json.h"

namespace vuz {

namespace {

// A thread's buffers for the steps in between, kept between messages unless one was large.
struct Scratch {
  std::string text;
  std::string cipher;
  void Trim() {
    constexpr size_t kKeep = 64 * 1024;
    if (text.capacity() > kKeep) std::string().swap(text);
    if (cipher.capacity() > kKeep) std::string().swap(cipher);
  }
};
thread_local Scratch scratch;

}  // namespace

std::string PayloadSeal::Seal(std::string_view text, std::string_view key, std::string_view iv) {
  engine::AesCipher::EncryptTo(text, key, iv, scratch.cipher);
  std::string sealed = engine::PercentBase64::Encode(scratch.cipher);
  scratch.Trim();
  return sealed;
}

std::string PayloadSeal::SealJson(const nlohmann::ordered_json& value, std::string_view key,
                                  std::string_view iv) {
  engine::CompactJson::WriteInto(value, scratch.text);
  return Seal(scratch.text, key, iv);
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
