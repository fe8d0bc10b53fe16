// Ed25519 verification and signing, against keys and signatures of the openssl command line.
#include <gtest/gtest.h>

#include "engine/crypto/ed25519_signature.h"
#include "support/files.h"
#include "support/openssl_keys.h"
#include "support/temp_dir.h"

namespace {

using engine::Ed25519Signature;

// Checks Ed25519 verification, signing and key checks against what the openssl command line
// produces. Before each test, the fixture makes a key pair in a temporary directory, writes the
// message to a file, has openssl sign that file and reads the signature back. The tests then pass
// the same message and signature to the engine's code, so a disagreement between the two shows up
// as a failure.
class Ed25519SignatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key = testsupport::MakeOpensslKey(dir.path());
    testsupport::WriteFile(dir / "files.txt", message);
    testsupport::OpensslSign(key.privatePem, dir / "files.txt", dir / "files.txt.sig");
    signature = testsupport::ReadFile(dir / "files.txt.sig");
    // A fatal failure here keeps the test body from running, so no test works on an empty or cut
    // signature.
    ASSERT_EQ(signature.size(), 64u);
  }
  testsupport::TempDir dir;
  // privatePem is a path, read with ReadFile before use, while publicPem is the PEM text itself.
  testsupport::OpensslKeyPair key;
  std::string message = "lua/lua.zbund|0123456789abcdef0123456789abcdef\n";
  std::string signature;
};

TEST_F(Ed25519SignatureTest, VerifiesWhatOpensslSignedAndNothingElse) {
  std::string error;
  EXPECT_TRUE(Ed25519Signature::Verify(key.publicPem, message, signature, &error)) << error;

  std::string flipped = signature;
  // Flips one bit and keeps the length at 64, so the case fails on the match and not on the size.
  flipped[10] ^= 1;
  std::string other = testsupport::MakeOpensslKey(dir.path(), "other").publicPem;
  struct Case {
    const char* name;
    std::string key, message, signature, why;
  } cases[] = {
      {"one byte more in the list", key.publicPem, message + "x", signature, "does not match"},
      {"a changed signature", key.publicPem, message, flipped, "does not match"},
      {"another key", other, message, signature, "does not match"},
      {"a short signature", key.publicPem, message, signature.substr(0, 63), "64 bytes"},
      {"no key at all", "not a key", message, signature, "not a PEM public key"},
      {"a private key", testsupport::ReadFile(key.privatePem), message, signature,
       "not a PEM public key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a reason left over from the previous case could satisfy the search below.
    error.clear();
    EXPECT_FALSE(Ed25519Signature::Verify(c.key, c.message, c.signature, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST_F(Ed25519SignatureTest, SignsAsOpensslDoes) {
  std::string error;
  auto made = Ed25519Signature::Sign(testsupport::ReadFile(key.privatePem), message, &error);
  ASSERT_TRUE(made) << error;
  // Ed25519 is deterministic: the same key and message give the same bytes.
  EXPECT_EQ(*made, signature);
  // A public key has no private half to sign with, so the result must be empty.
  EXPECT_FALSE(Ed25519Signature::Sign(key.publicPem, message, &error));
}

TEST_F(Ed25519SignatureTest, KeyProblemNamesKeysOfOtherKinds) {
  EXPECT_FALSE(Ed25519Signature::KeyProblem(key.publicPem));
  // A P-256 public key is well-formed PEM, so it must be refused for its kind, not as unreadable
  // text.
  ASSERT_TRUE(testsupport::RunShell(
      "openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out " + (dir / "ec.pem") +
      " && openssl pkey -in " + (dir / "ec.pem") + " -pubout -out " + (dir / "ec.pub")));
  auto why = Ed25519Signature::KeyProblem(testsupport::ReadFile(dir / "ec.pub"));
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("not an Ed25519 key"), std::string::npos) << *why;
}

}  // namespace
