/*
 * Encrypts and decrypts whole buffers in memory with AES-CBC. Both directions share one routine,
 * which picks the cipher from the key length, feeds all input in one step and lets the final step
 * handle the padding. Any failure throws CipherError, so no partial output is returned.
 */
#include "engine/crypto/aes_cipher.h"

#include <memory>

#include <openssl/evp.h>

namespace engine {
namespace {

const EVP_CIPHER* CipherFor(std::string_view key, std::string_view iv) {
  if (iv.size() != 16)
    throw CipherError("AES IV must be 16 bytes, got " + std::to_string(iv.size()));
  switch (key.size()) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      throw CipherError("AES key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()));
  }
}

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string Run(std::string_view in, std::string_view key, std::string_view iv, bool encrypt) {
  const EVP_CIPHER* cipher = CipherFor(key, iv);
  Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw CipherError("AES: out of memory");
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1)
    throw CipherError("AES: cannot set up the cipher");
  // OpenSSL takes lengths as int; the margin keeps input plus padding within that range.
  if (in.size() > size_t(INT32_MAX) - 32) throw CipherError("AES: input too large");
  // Padding adds 1 to 16 bytes, so 16 bytes of plain text fill all 32.
  std::string out(in.size() + 16, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(in.data()),
                       int(in.size())) != 1)
    throw CipherError("AES: cipher step failed");
  // Writes behind the first n bytes; when decrypting, this is where the padding is checked.
  if (EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1)
    throw CipherError(encrypt ? "AES: cipher step failed"
                              : "AES: bad padding or not a whole number of blocks");
  out.resize(size_t(n + tail));
  return out;
}

}  // namespace

std::string AesCipher::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  return Run(plain, key, iv, true);
}

std::string AesCipher::Decrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  return Run(cipher, key, iv, false);
}

}  // namespace engine
