/*
 * Checks and makes Ed25519 signatures with keys given as PEM text. Verifying, signing and the key
 * check all read the key through one helper, which also refuses other key types, so the steps
 * after it can count on an Ed25519 key. Failures come back as a result plus a text, and OpenSSL's
 * error queue is emptied along the way so that old entries do not explain a later failure.
 */
#include "engine/crypto/ed25519_signature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace engine {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using MdContext = std::unique_ptr<EVP_MD_CTX, MdFree>;

// Reports the oldest queued error, usually the nearest to the cause, and drops the rest. With an
// empty queue the text is `what` alone.
std::string OpenSslReason(const std::string& what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return what;
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return what + " (" + text + ")";
}

// `error` must not be null here, unlike in the public methods, which pass a local string. The BIO
// reads `pem` in place without copying it, so the text has to outlive the BIO.
Key ReadKey(std::string_view pem, bool isPrivate, std::string* error) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())),
                                                &BIO_free);
  if (!bio) {
    *error = "out of memory";
    return nullptr;
  }
  Key key(isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                    : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key) {
    *error = OpenSslReason(isPrivate ? "not a PEM private key" : "not a PEM public key");
    return nullptr;
  }
  // The PEM readers take other kinds of key too, such as RSA, so the type needs its own check.
  if (EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
    *error = "the key is not an Ed25519 key";
    return nullptr;
  }
  return key;
}

}  // namespace

std::optional<std::string> Ed25519Signature::KeyProblem(std::string_view publicKeyPem) {
  std::string error;
  if (ReadKey(publicKeyPem, false, &error)) return std::nullopt;
  return error;
}

bool Ed25519Signature::Verify(std::string_view publicKeyPem, std::string_view message,
                              std::string_view signature, std::string* error) {
  std::string why;
  Key key = ReadKey(publicKeyPem, false, &why);
  if (key && signature.size() != kSize)
    why = "a signature has 64 bytes, this one " + std::to_string(signature.size());
  // An empty `why` means that the key was read and the size fits: ReadKey fills it whenever it
  // returns no key.
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  MdContext ctx(EVP_MD_CTX_new());
  // Ed25519 signs the message itself (no digest first): the one-shot form is the only one.
  bool ok =
      ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                       signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) == 1;
  // A failed check can leave entries in the queue, which OpenSslReason would otherwise report for
  // some later call.
  ERR_clear_error();
  if (!ok && error) *error = "the signature does not match";
  return ok;
}

std::optional<std::string> Ed25519Signature::Sign(std::string_view privateKeyPem,
                                                  std::string_view message, std::string* error) {
  std::string why;
  Key key = ReadKey(privateKeyPem, true, &why);
  if (!key) {
    if (error) *error = why;
    return std::nullopt;
  }
  MdContext ctx(EVP_MD_CTX_new());
  std::string signature(kSize, '\0');
  // Goes in as the room available and comes back as the length written, which is why it is
  // compared with kSize afterwards.
  size_t size = signature.size();
  bool ok =
      ctx && EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1 &&
      size == kSize;
  if (!ok) {
    if (error) *error = OpenSslReason("signing failed");
    return std::nullopt;
  }
  return signature;
}

}  // namespace engine
