/*
 * Hashes a byte buffer in one call and spells the digest in hexadecimal.
 */
#include "md5.h"

#include <openssl/evp.h>

namespace vuz::pack {

std::string Md5Hex(const std::vector<uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first, so the byte 0x0a gives "0a".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace vuz::pack
