#pragma once
// AES in CBC mode with PKCS#7 padding through OpenSSL EVP. The key length picks the variant
// (16, 24 or 32 bytes: AES-128, -192, -256); the IV is one block of 16 bytes. Each thread keeps
// its cipher contexts between calls.
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AesCipher {
 public:
  // Both throw CipherError for a key or IV of the wrong length; Decrypt also for ciphertext
  // that is not whole blocks or whose padding does not check out.
  static std::string Encrypt(std::string_view plain, std::string_view key, std::string_view iv);
  // The same into `out` (resized to the ciphertext), whose capacity a caller can keep between
  // messages; `plain` must not lie inside `out`.
  static void EncryptTo(std::string_view plain, std::string_view key, std::string_view iv,
                        std::string& out);
  static std::string Decrypt(std::string_view cipher, std::string_view key, std::string_view iv);
  // Sets OpenSSL up and fetches AES-256-CBC once (its first set-up costs about as much as a
  // thousand messages), so that a later first message does not; from any thread.
  static void Prepare();
};

}  // namespace engine
