#include "engine/crypto/aes_cipher.h"

#include <openssl/crypto.h>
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

// One context per direction and thread, kept between calls: making a context and setting a
// key up again costs about as much as ciphering a kilobyte. A call with the same variant and
// key only sets the IV.
class KeptContext {
 public:
  KeptContext() : ctx_(EVP_CIPHER_CTX_new()) {}
  ~KeptContext() {
    EVP_CIPHER_CTX_free(ctx_);
    OPENSSL_cleanse(key_.data(), key_.size());
  }
  KeptContext(const KeptContext&) = delete;
  KeptContext& operator=(const KeptContext&) = delete;

  // Ready for a message under `key` and `iv`.
  EVP_CIPHER_CTX* Start(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv,
                        bool encrypt) {
    if (!ctx_) throw CipherError("AES: out of memory");
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    bool sameKey = ready_ && cipher_ == cipher && key == std::string_view(key_);
    if (!sameKey) {
      ready_ = false;
      OPENSSL_cleanse(key_.data(), key_.size());
      key_.assign(key);
      const auto* k = reinterpret_cast<const unsigned char*>(key.data());
      if (EVP_CipherInit_ex(ctx_, cipher, nullptr, k, v, encrypt ? 1 : 0) != 1)
        throw CipherError("AES: cannot set up the cipher");
      cipher_ = cipher;
      ready_ = true;
    } else if (EVP_CipherInit_ex(ctx_, nullptr, nullptr, nullptr, v, encrypt ? 1 : 0) != 1) {
      ready_ = false;
      throw CipherError("AES: cannot set up the cipher");
    }
    return ctx_;
  }
  // After a failed step the next call sets everything up again.
  void Forget() { ready_ = false; }

 private:
  EVP_CIPHER_CTX* ctx_;
  const EVP_CIPHER* cipher_ = nullptr;
  std::string key_;
  bool ready_ = false;
};

void Run(std::string_view in, std::string_view key, std::string_view iv, bool encrypt,
         std::string& out) {
  const EVP_CIPHER* cipher = CipherFor(key, iv);
  if (in.size() > size_t(INT32_MAX) - 32) throw CipherError("AES: input too large");
  thread_local KeptContext encryptor, decryptor;
  KeptContext& kept = encrypt ? encryptor : decryptor;
  EVP_CIPHER_CTX* ctx = kept.Start(cipher, key, iv, encrypt);
  out.resize(in.size() + 16);
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(in.data()),
                       int(in.size())) != 1) {
    kept.Forget();
    throw CipherError("AES: cipher step failed");
  }
  if (EVP_CipherFinal_ex(ctx, o + n, &tail) != 1) {
    kept.Forget();
    throw CipherError(encrypt ? "AES: cipher step failed"
                              : "AES: bad padding or not a whole number of blocks");
  }
  out.resize(size_t(n + tail));
}

}  // namespace

std::string AesCipher::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  std::string out;
  Run(plain, key, iv, true, out);
  return out;
}

void AesCipher::EncryptTo(std::string_view plain, std::string_view key, std::string_view iv,
                          std::string& out) {
  Run(plain, key, iv, true, out);
}

std::string AesCipher::Decrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  std::string out;
  Run(cipher, key, iv, false, out);
  return out;
}

void AesCipher::Prepare() {
  OPENSSL_init_crypto(0, nullptr);
  // The fetch loads the default provider and fills the method cache that every later set-up
  // of a cipher reads.
  EVP_CIPHER_free(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
}

}  // namespace engine
