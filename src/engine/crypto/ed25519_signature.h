#pragma once
// Ed25519 signatures through OpenSSL EVP, for signed update lists: keys are PEM texts as
// `openssl genpkey -algorithm ed25519` and `openssl pkey -pubout` write them, signatures the
// raw 64 bytes that `openssl pkeyutl -sign -rawin` writes.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Ed25519Signature {
 public:
  static constexpr size_t kSize = 64;

  // Why `publicKeyPem` is not a usable Ed25519 public key; none when it is.
  static std::optional<std::string> KeyProblem(std::string_view publicKeyPem);
  // True when `signature` is the signature of exactly `message` under the key. False (with
  // `error` saying why) for a bad key, a signature of the wrong size or one that does not match.
  static bool Verify(std::string_view publicKeyPem, std::string_view message,
                     std::string_view signature, std::string* error);
  // The 64-byte signature of `message` with a PEM private key; none (with `error`) when the key
  // is no Ed25519 private key.
  static std::optional<std::string> Sign(std::string_view privateKeyPem, std::string_view message,
                                         std::string* error);
};

}  // namespace engine
