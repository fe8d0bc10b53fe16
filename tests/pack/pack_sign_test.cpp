// vuzozez-pack --sign-key: the shipped files.txt signed into files.txt.sig, checked with the
// openssl command line; keys that cannot sign, or do not match the settings, stop the pack.
#include <gtest/gtest.h>

#include "pack_fixture.h"
#include "support/files.h"
#include "support/openssl_keys.h"

namespace packtest {
namespace {

namespace fs = std::filesystem;

// Returns the valid settings with `pem` added as updatePublicKey. The new key goes right after the
// opening brace and ends in a comma, which is valid because kSettings has other keys after it.
std::string WithPublicKey(const std::string& pem) {
  std::string settings = kSettings;
  std::string escaped;
  // A JSON string cannot hold a raw line break, so each one in the PEM text becomes a backslash
  // and an n.
  for (char c : pem) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
  settings.insert(settings.find('{') + 1, "\"updatePublicKey\": \"" + escaped + "\",");
  return settings;
}

TEST_F(PackTest, SignKeyWritesASignatureThatOpensslVerifies) {
  testsupport::OpensslKeyPair key = testsupport::MakeOpensslKey(root.string());
  PutMinimalContent();
  Put("settings.json", WithPublicKey(key.publicPem));
  std::string output;
  // The arguments are split by a shell, so the paths are quoted. `privatePem` is the path of the
  // key file, while `publicPem` is the PEM text itself.
  ASSERT_EQ(RunPacker("--sign-key '" + key.privatePem + "' '" + content.string() + "' '" +
                          (root / "out").string() + "'",
                      &output),
            0)
      << output;
  fs::path shipped = root / "out/StreamingAssets";
  // The file holds the bare signature bytes; a text encoding or a trailing newline would change
  // the size.
  ASSERT_EQ(fs::file_size(shipped / "files.txt.sig"), 64u);
  testsupport::WriteFile(root / "pub.pem", key.publicPem);
  // The check is made by openssl, not by the packer's own code. With -rawin it takes the bytes of
  // files.txt as the message, not a digest made beforehand, so a change to the list after signing
  // would fail here.
  EXPECT_TRUE(testsupport::RunShell("openssl pkeyutl -verify -rawin -pubin -inkey '" +
                                    (root / "pub.pem").string() + "' -in '" +
                                    (shipped / "files.txt").string() + "' -sigfile '" +
                                    (shipped / "files.txt.sig").string() + "'"));
  // Not a file of the content: the list does not name it.
  EXPECT_EQ(Slurp(shipped / "files.txt").find("files.txt.sig"), std::string::npos);

  // Unsigned packs have none.
  ASSERT_EQ(Pack(root / "plain").exitCode, 0);
  // The settings still carry updatePublicKey here, so a public key in them does not by itself make
  // the pack demand a signing key.
  EXPECT_FALSE(fs::exists(root / "plain/StreamingAssets/files.txt.sig"));
}

TEST_F(PackTest, KeysThatCannotSignTheUpdatesStopThePack) {
  testsupport::OpensslKeyPair key = testsupport::MakeOpensslKey(root.string());
  // The public half of this pair goes into the settings while the first pair signs, which gives
  // two valid keys that do not belong together.
  testsupport::OpensslKeyPair other = testsupport::MakeOpensslKey(root.string(), "other");
  PutMinimalContent();
  testsupport::WriteFile(root / "pub.pem", key.publicPem);
  // The first and last cases use settings without updatePublicKey, so their errors must come from
  // reading the key file and not from the comparison with the settings.
  struct Case {
    const char* name;
    std::string settings, key, error;
  } cases[] = {
      {"a public key", kSettings, (root / "pub.pem").string(), "not a PEM private key"},
      {"the settings' key is another", WithPublicKey(other.publicPem), key.privatePem,
       "does not match updatePublicKey"},
      {"no such file", kSettings, (root / "none.pem").string(), "none.pem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("settings.json", c.settings);
    std::string output;
    EXPECT_EQ(RunPacker("--sign-key '" + c.key + "' '" + content.string() + "' '" +
                            (root / "out").string() + "'",
                        &output),
              2);
    EXPECT_NE(output.find(c.error), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    // No pack succeeds in this test, so an output folder could come only from a refused one.
    EXPECT_FALSE(fs::exists(root / "out"));
  }
}

}  // namespace
}  // namespace packtest
