// What an update server can make the game do: with a key, only lists signed by its holder
// (signatures made by the openssl command line) are taken, and a bad one is refused before any
// download; and every update stays within its count, byte and time limits.
#include <gtest/gtest.h>

#include <functional>

#include "delivery_update_fixture.h"
#include "support/openssl_keys.h"

namespace deliverytest {
namespace {

class DeliveryUpdateTrustTest : public DeliveryUpdateTest {
 protected:
  void SetUp() override {
    DeliveryUpdateTest::SetUp();
    key = testsupport::MakeOpensslKey(dir.path());
    logicBefore = ReadFile(data + "lua/lua_logic.zbund");
    listBefore = ReadFile(data + "files.txt");
  }
  void Sign() {
    testsupport::OpensslSign(key.privatePem, served + "/files.txt", served + "/files.txt.sig");
  }
  vuz::UpdateLimits& Limits() { return game->Manager()->updateLimits; }
  // Refused: the failure names `name`, nothing was downloaded and the old set is in place.
  void ExpectRefused(const std::string& name, const std::string& logged) {
    EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>" + name) << game->LogText();
    EXPECT_TRUE(game->log->Contains(logged, engine::LogLevel::Error)) << game->LogText();
    EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), logicBefore);
    EXPECT_EQ(ReadFile(data + "files.txt"), listBefore);
    EXPECT_FALSE(LeftoversIn(data));
    EXPECT_EQ(game->Count("Game.OnInitOK"), 1);
  }

  testsupport::OpensslKeyPair key;
  std::string logicBefore, listBefore;
};

TEST_F(DeliveryUpdateTrustTest, ASignedListIsTakenWithTheKey) {
  Serve("lua/lua_logic.zbund", "newer bytes");
  Sign();
  Limits().publicKeyPem = key.publicPem;
  Update();
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!") << game->LogText();
  EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), "newer bytes");
  EXPECT_TRUE(game->log->Contains("update list signature verified"));
}

TEST_F(DeliveryUpdateTrustTest, WithAKeyBadSignaturesAreRefusedBeforeAnyDownload) {
  testsupport::OpensslKeyPair other = testsupport::MakeOpensslKey(dir.path(), "other");
  struct Case {
    const char* name;
    std::function<void()> serve;
    std::string logged;
  } cases[] = {
      {"unsigned", [&] { fs::remove(served + "/files.txt.sig"); }, "no signature at"},
      {"list changed after signing",
       [&] {
         Sign();
         Serve("lua/lua.zbund", "changed after signing");
       },
       "does not verify: the signature does not match"},
      {"signed by another key",
       [&] {
         testsupport::OpensslSign(other.privatePem, served + "/files.txt",
                                  served + "/files.txt.sig");
       },
       "does not verify"},
      {"not a signature", [&] { WriteFile(served + "/files.txt.sig", "short"); }, "64 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve("lua/lua_logic.zbund", "newer bytes");
    c.serve();
    Limits().publicKeyPem = key.publicPem;
    messages.Clear();
    Update();
    EXPECT_TRUE(Downloads().empty());
    ExpectRefused("files.txt.sig", "update refused: ");
    EXPECT_TRUE(game->log->Contains(c.logged, engine::LogLevel::Error)) << game->LogText();
  }
  // A key setting that holds no usable key refuses every update too.
  Limits().publicKeyPem = "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n";
  Sign();
  messages.Clear();
  Update();
  ExpectRefused("files.txt.sig", "the setting updatePublicKey is unusable");
}

TEST_F(DeliveryUpdateTrustTest, ListsOverTheEntryCountAreRefusedInOneLine) {
  Serve("lua/lua_logic.zbund", "newer bytes");
  Limits().maxEntries = 3;
  Update();
  EXPECT_TRUE(Downloads().empty());
  ExpectRefused("files.txt", "files.txt: more than 3 files");
}

TEST_F(DeliveryUpdateTrustTest, UpdatesOverTheByteTotalOrTheDeadlineFail) {
  const std::string rel = "lua/lua_logic.zbund";
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    std::function<void(vuz::UpdateLimits&)> limit;
    std::string logged;
  } cases[] = {
      // The answer announces more than the budget holds: it ends at its first bytes.
      {"byte total",
       {},
       [&](vuz::UpdateLimits& l) { l.maxBytes = int64_t(listBefore.size()) + 1000; },
       "larger than the limit"},
      // Without a size, the bytes are counted as they arrive.
      {"byte total, no size",
       {"--no-size", "--fault-file", rel},
       [&](vuz::UpdateLimits& l) { l.maxBytes = int64_t(listBefore.size()) + 1000; },
       "larger than the limit"},
      // A server that sends nothing for longer than the idle limit.
      {"idle",
       {"--delay-ms", "3000", "--fault-file", rel},
       [](vuz::UpdateLimits& l) { l.idleSeconds = 0.3; },
       "stalled: no data"},
      // A server that keeps dripping never goes idle, but the update has its deadline.
      {"deadline",
       {"--delay-ms", "200", "--chunk-bytes", "4096", "--fault-file", rel},
       [](vuz::UpdateLimits& l) { l.deadlineSeconds = 1; },
       "not done within"},
  };
  Serve(rel, std::string(200 * 1024, 'x'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Limits() = vuz::UpdateLimits();
    c.limit(Limits());
    messages.Clear();
    Update(c.flags);
    ExpectRefused(data + rel, c.logged);
    server.reset();
  }
}

}  // namespace
}  // namespace deliverytest
