#pragma once
// Ed25519 keys and signatures made by the openssl command line, so that tests check the host
// against the tool that users sign their updates with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/files.h"

namespace testsupport {

struct OpensslKeyPair {
  std::string privatePem;  // the file written by `openssl genpkey`
  std::string publicPem;   // its text, as `openssl pkey -pubout` prints it
};

inline bool RunShell(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// A new key pair in `folder` (key.pem, pub.pem).
inline OpensslKeyPair MakeOpensslKey(const std::string& folder, const std::string& name = "key") {
  OpensslKeyPair k{folder + "/" + name + ".pem", ""};
  std::string pub = folder + "/" + name + ".pub.pem";
  EXPECT_TRUE(RunShell("openssl genpkey -algorithm ed25519 -out " + k.privatePem));
  EXPECT_TRUE(RunShell("openssl pkey -in " + k.privatePem + " -pubout -out " + pub));
  k.publicPem = ReadFile(pub);
  return k;
}

// `openssl pkeyutl -sign -rawin` of `file` into `signatureFile`.
inline void OpensslSign(const std::string& privatePem, const std::string& file,
                        const std::string& signatureFile) {
  EXPECT_TRUE(RunShell("openssl pkeyutl -sign -rawin -inkey " + privatePem + " -in " + file +
                       " -out " + signatureFile));
}

}  // namespace testsupport
