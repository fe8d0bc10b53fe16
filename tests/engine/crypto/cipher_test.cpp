// AES-CBC, Base64 and percent-encoding, checked against the openssl command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/aes_cipher.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/percent_base64.h"
#include "engine/crypto/percent_encoding.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using engine::AesCipher;
using engine::Base64;
using engine::CipherError;
using engine::PercentBase64;
using engine::PercentEncoding;

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The byte must be unsigned: a negative char shifted right would stay negative and index in
  // front of the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// What `openssl enc -aes-N-cbc -K .. -iv .. -a -A` makes of `plain`.
std::string OpensslSeal(const std::string& plain, const std::string& key, const std::string& iv) {
  testsupport::TempDir dir;
  std::string in = dir.path() + "/in.bin";
  testsupport::WriteFile(in, plain);
  // The key length picks the cipher: 32 bytes give aes-256-cbc, 24 give 192 and 16 give 128. The
  // options -a -A ask for Base64 on a single line, the form that the test compares.
  std::string cmd = "openssl enc -aes-" + std::to_string(key.size() * 8) + "-cbc -K " + Hex(key) +
                    " -iv " + Hex(iv) + " -a -A -in " + in;
  FILE* p = popen(cmd.c_str(), "r");
  // This text contains a space and so is never valid Base64, which makes the comparison in the
  // test fail with a readable reason.
  if (!p) return "popen failed";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The 32 characters are used as 32 bytes. They are not decoded as hex, which would give half that
// length.
const std::string kKey = "7d2e9b4c1a8f3e6d5c0b9a4f2e7d1c8b";  // the key text's own bytes
// CBC needs an IV as long as one block, 16 bytes.
const std::string kIv = "qmvhtrzkwpadxlnc";

TEST(AesCipherTest, MatchesOpensslForEveryKeyLengthAndPaddingCase) {
  // The plain texts cover an empty one, exactly one block, a partial block, bytes above 127 and a
  // long one. The last is built with an explicit length because a zero byte would end a literal
  // early.
  const std::string plains[] = {"",
                                "0123456789abcdef",  // a whole block gets a block of padding
                                R"({"game_id":1003,"uid":"x","topn":10})",
                                "\xe6\x88\x90\xe5\x8a\x9f \xc3\xa9t\xc3\xa9",
                                std::string(1000, 'z') + std::string("\0\x01\xff", 3)};
  for (const std::string& key : {kKey, kKey.substr(0, 24), kKey.substr(0, 16)}) {
    for (const std::string& plain : plains) {
      SCOPED_TRACE("key " + std::to_string(key.size()) + ", plain " + std::to_string(plain.size()));
      std::string cipher = AesCipher::Encrypt(plain, key, kIv);
      // Padding adds 1 to 16 bytes, so the result is longer than the input even for whole blocks:
      // 0 gives 16, 16 gives 32 and 1003 gives 1008.
      EXPECT_EQ(cipher.size(), 16 * (plain.size() / 16 + 1));
      EXPECT_EQ(Base64::Encode(cipher), OpensslSeal(plain, key, kIv));
      EXPECT_EQ(AesCipher::Decrypt(cipher, key, kIv), plain);
    }
  }
}

// Each thread keeps its cipher contexts between calls; changing keys, variants and IVs from
// call to call, and a failed call in between, must give what a fresh start gives.
TEST(AesCipherTest, KeptContextsFollowEveryChangeOfKeyAndIv) {
  const std::string plain = R"({"game_id":1003,"uid":"x","topn":10})";
  const std::string iv2 = "0123456789abcdef";
  struct Step {
    std::string key, iv;
  };
  const Step steps[] = {{kKey, kIv},
                        {kKey, iv2},
                        {kKey.substr(0, 16), iv2},
                        {kKey, kIv},
                        {kKey, kIv},
                        {std::string(32, 'k'), kIv},
                        {kKey.substr(0, 24), kIv},
                        {kKey, iv2}};
  std::string cipher;
  for (const Step& step : steps) {
    SCOPED_TRACE("key " + step.key + ", iv " + step.iv);
    EXPECT_EQ(Base64::Encode(AesCipher::Encrypt(plain, step.key, step.iv)),
              OpensslSeal(plain, step.key, step.iv));
    cipher = AesCipher::Encrypt(plain, step.key, step.iv);
    EXPECT_EQ(AesCipher::Decrypt(cipher, step.key, step.iv), plain);
    EXPECT_THROW(AesCipher::Decrypt(cipher.substr(0, 16), step.key, step.iv), CipherError);
    EXPECT_THROW(AesCipher::Encrypt(plain, step.key, "short"), CipherError);
  }
}

// The game sets OpenSSL up on a worker while its main thread may already seal: the first
// messages of a fresh process, racing that set-up, must be right.
TEST(AesCipherTest, FirstMessagesWhileAnotherThreadPreparesTheCipher) {
  const std::string plain = R"({"game_id":1003,"uid":"x","topn":10})";
  const std::string want = OpensslSeal(plain, kKey, kIv);
  std::thread worker([] { AesCipher::Prepare(); });
  std::vector<std::string> sealed;
  for (int i = 0; i < 20; ++i)
    sealed.push_back(Base64::Encode(AesCipher::Encrypt(plain, kKey, kIv)));
  worker.join();
  AesCipher::Prepare();  // again, after use: changes nothing
  sealed.push_back(Base64::Encode(AesCipher::Encrypt(plain, kKey, kIv)));
  for (const std::string& s : sealed) EXPECT_EQ(s, want);
}

TEST(AesCipherTest, BadKeysIvsAndCiphertextsAreErrors) {
  EXPECT_THROW(AesCipher::Encrypt("x", "short", kIv), CipherError);
  // Keys of 5 and 33 bytes are refused, not padded or cut to a length that fits.
  EXPECT_THROW(AesCipher::Encrypt("x", kKey + "1", kIv), CipherError);
  EXPECT_THROW(AesCipher::Encrypt("x", kKey, "fifteen-bytes!!"), CipherError);
  std::string cipher = AesCipher::Encrypt("hello", kKey, kIv);
  // A ciphertext must be made of whole blocks, and 15 bytes are one short.
  EXPECT_THROW(AesCipher::Decrypt(cipher.substr(0, 15), kKey, kIv), CipherError);
  // Another key leaves garbage whose padding almost never checks out.
  EXPECT_THROW(AesCipher::Decrypt(cipher, std::string(32, 'k'), kIv), CipherError);
  // Even an empty plain text encrypts to one block of padding, so an empty ciphertext cannot be
  // genuine output.
  EXPECT_THROW(AesCipher::Decrypt("", kKey, kIv), CipherError);
}

TEST(Base64Test, EncodesAndDecodesStrictly) {
  struct Case {
    std::string bytes, text;
  };
  for (const Case& c : {Case{"", ""}, Case{"a", "YQ=="}, Case{"ab", "YWI="}, Case{"abc", "YWJj"},
                        Case{std::string("\xff\xfe\x00", 3), "//4A"}}) {
    EXPECT_EQ(Base64::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64::Decode(c.text), c.bytes);
  }
  // Besides wrong lengths, misplaced padding and whitespace, this refuses "YR==" and "YWK=", where
  // the bits left over after the last byte are not zero. Accepting them would give one value
  // several spellings. The "-" belongs to the URL alphabet, not to this one.
  for (const char* bad : {"YWJ", "YW=j", "Y===", "YWJj\n", " YWJj", "YR==", "YWK=", "YW-j", "=AAA"})
    EXPECT_EQ(Base64::Decode(bad), std::nullopt) << bad;
}

TEST(PercentEncodingTest, EscapesEveryByteAndDecodesBack) {
  EXPECT_EQ(PercentEncoding::EncodeAll("abc"), "%61%62%63");
  // Letters are escaped as well, and the hex digits are lower case. Decoding accepts both cases.
  EXPECT_EQ(PercentEncoding::EncodeAll("a+b/"), "%61%2b%62%2f");
  EXPECT_EQ(PercentEncoding::EncodeAll(std::string("\0\xff", 2)), "%00%ff");
  EXPECT_EQ(PercentEncoding::Decode("%61%2B%62%2f"), "a+b/");
  // A plus sign stays a plus sign. It is not read as a space, as form decoding would do.
  EXPECT_EQ(PercentEncoding::Decode("x+y"), "x+y");
  for (const char* bad : {"%", "%6", "%6g", "abc%"})
    EXPECT_EQ(PercentEncoding::Decode(bad), std::nullopt) << bad;
}

TEST(PercentBase64Test, SameTextAsBase64ThenPercentEncoding) {
  std::mt19937 rng(3);
  // Sizes past several of the vector steps of 24 bytes, so every tail after them; then every
  // value of a byte in each place of a group of three.
  for (size_t size = 0; size < 130; ++size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(rng());
    std::string expected = PercentEncoding::EncodeAll(Base64::Encode(bytes));
    EXPECT_EQ(PercentBase64::Encode(bytes), expected) << size;
    EXPECT_EQ(PercentBase64::EncodePortable(bytes), expected) << size;
  }
  std::string every(256 * 3, '\0');
  for (size_t k = 0; k < every.size(); ++k) every[k] = char(k / 3 + (k % 3) * 85);
  EXPECT_EQ(PercentBase64::Encode(every), PercentEncoding::EncodeAll(Base64::Encode(every)));
  EXPECT_EQ(PercentBase64::Encode("a"), "%59%51%3d%3d");
}

}  // namespace
