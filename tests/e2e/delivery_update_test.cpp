// The update download against the devserver as a real process: only files whose digest
// differs are fetched, each is checked before it replaces the local one, and every failure
// ends in "更新失败!>" with the local file as it was.
#include <gtest/gtest.h>

#include "delivery_update_fixture.h"

namespace deliverytest {
namespace {

// Runs the game's hot update end to end: tests alter the served package copy or its files.txt, run
// the update, usually through Update(), then check the recorded messages, the log and the files
// under `data`. Update() starts a server only when none is held and stops waiting at the first
// recorded end message, so repeated rounds must clear the recorder and drop the server. Two
// "Game.OnInitOK" lines mean the boot in SetUp() plus the start after a finished update; a failed
// update leaves one.
TEST_F(DeliveryUpdateTest, IdenticalListDownloadsNothingAndTheBootGoesOn) {
  Update();
  EXPECT_TRUE(Downloads().empty());
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!");
  EXPECT_TRUE(
      game->log->Contains("LoadUpdate---->>>" + server->Url("/StreamingAssets/files.txt?v="),
                          engine::LogLevel::Warning));
  EXPECT_EQ(game->Count("Game.OnInitOK"), 2);
}

TEST_F(DeliveryUpdateTest, BackslashesInTheBaseUrlAreRemoved) {
  // Started here because the URL must be known before it can be escaped; Update() then keeps this
  // server.
  server =
      std::make_unique<webtest::DevServerProcess>(std::vector<std::string>{"--content", served});
  std::string url = server->Url("/StreamingAssets/");
  std::string escaped;
  for (char c : url) escaped += c == '/' ? std::string("\\/") : std::string(1, c);
  Update({}, escaped);
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!") << game->LogText();
}

TEST_F(DeliveryUpdateTest, ChangedAndNewFilesAreDownloadedAndCheckedIn) {
  Serve("lua/lua_logic.zbund", "newer bytes");
  Serve("extra/new.txt", "a new file");
  Update();
  // Downloads follow the order of the list: Serve() rewrites a listed file's line in place and
  // appends an unlisted one, so extra/new.txt comes last.
  std::vector<std::string> expected = {Url("lua/lua_logic.zbund"), Url("extra/new.txt")};
  EXPECT_EQ(Downloads(), expected);
  EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), "newer bytes");
  EXPECT_EQ(ReadFile(data + "extra/new.txt"), "a new file");
  EXPECT_EQ(ReadFile(data + "files.txt"), ReadFile(served + "/files.txt"));
  std::vector<std::string> done = {data + "lua/lua_logic.zbund", data + "extra/new.txt"};
  EXPECT_EQ(messages.Bodies("UpdateDownload"), done);
  auto speeds = messages.Bodies("UpdateProgress");
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(speeds.empty());
  for (const std::string& s : speeds) EXPECT_TRUE(s.ends_with(" kb/s")) << s;
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!");
  EXPECT_FALSE(LeftoversIn(data));
}

TEST_F(DeliveryUpdateTest, WhiteSpaceAndCarriageReturnsInTheListAreTolerated) {
  std::string list;
  std::istringstream in(ReadFile(served + "/files.txt"));
  for (std::string line; std::getline(in, line);) {
    size_t bar = line.find('|');
    // "a|b" becomes "  a |\tb \r\n\r\n": blanks around both fields, a carriage return at the end,
    // then a line holding nothing but a carriage return.
    list += "  " + line.substr(0, bar) + " |\t" + line.substr(bar + 1) + " \r\n\r\n";
  }
  WriteFile(served + "/files.txt", "\n" + list);
  Update();
  EXPECT_TRUE(Downloads().empty()) << game->LogText();
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!");
}

TEST_F(DeliveryUpdateTest, UnreachableListFailsWithAnEmptyName) {
  // The explicit URL overrides that of the server Update() starts, so the list fetch itself fails
  // and there is no file to name after "更新失败!>".
  Update({}, "http://127.0.0.1:1/StreamingAssets/");
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>");
  EXPECT_EQ(game->Count("Game.OnInitOK"), 1);
}

TEST_F(DeliveryUpdateTest, FailedDownloadsLeaveTheLocalFile) {
  struct Case {
    std::string name;
    std::vector<std::string> flags;
    bool wrongDigest = false;
  };
  const std::string rel = "lua/lua_logic.zbund";
  // The faults are tied to `rel`, so the list still arrives and the failure names the file. The
  // 20000 ms delay far outlasts the one-second stall limit that Update() sets.
  std::vector<Case> cases = {
      {"404", {"--not-found", "--fault-file", rel}},
      {"cut short", {"--cut-short", "--fault-file", rel}},
      {"no size, never ends", {"--no-size", "--delay-ms", "20000", "--fault-file", rel}},
      {"digest differs", {}, true},
  };
  const std::string before = ReadFile(data + rel);
  const std::string listBefore = ReadFile(data + "files.txt");
  std::string bytes(200 * 1024, 'x');
  Serve(rel, bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written past Serve(), so files.txt keeps the digest of `bytes` while the server sends eight
    // bytes more. The file stays altered, which is why this case comes last.
    if (c.wrongDigest) WriteFile(served + "/" + rel, bytes + "tampered");
    // An end message left from the previous case would stop Update()'s wait at once.
    messages.Clear();
    Update(c.flags);
    EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>" + data + rel)
        << game->LogText();
    EXPECT_EQ(ReadFile(data + rel), before);
    EXPECT_EQ(ReadFile(data + "files.txt"), listBefore);
    EXPECT_FALSE(LeftoversIn(data));
    EXPECT_EQ(game->Count("Game.OnInitOK"), 1);
    // Update() ignores its flags while a server is held, so the next case's faults need a new one.
    server.reset();
  }
}

// The other files are still fetched (the failure names every unusable line), but an update
// is all or nothing: none of them is switched into place.
TEST_F(DeliveryUpdateTest, ABadDigestFailsTheUpdateAndReplacesNothing) {
  const std::string bad = "lua/lua.zbund";
  const std::string before = ReadFile(data + bad);
  const std::string logicBefore = ReadFile(data + "lua/lua_logic.zbund");
  const std::string listBefore = ReadFile(data + "files.txt");
  Serve("lua/lua_logic.zbund", "newer bytes");
  std::string list = ReadFile(served + "/files.txt");
  // The bar keeps the search from stopping at a longer path that starts the same way.
  size_t at = list.find(bad + "|");
  ASSERT_NE(at, std::string::npos);
  // Skips the path and the bar, then swaps the 32 hex digits of the MD5 for text that cannot be a
  // digest.
  list.replace(at + bad.size() + 1, 32, "not-a-digest");
  WriteFile(served + "/files.txt", list);
  WriteFile(served + "/" + bad, "would replace it");
  Update();
  EXPECT_EQ(Downloads(), std::vector<std::string>{Url("lua/lua_logic.zbund")});
  EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), logicBefore);
  EXPECT_EQ(ReadFile(data + bad), before);
  EXPECT_FALSE(LeftoversIn(data));
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>" + data + bad);
  EXPECT_TRUE(game->log->Contains("files.txt line ", engine::LogLevel::Error));
  EXPECT_EQ(ReadFile(data + "files.txt"), listBefore);
  EXPECT_EQ(game->Count("Game.OnInitOK"), 1);
}

// Scripts reach the update only through the engine's message sending by name; what they set
// in AppConst before is what the update uses.
TEST_F(DeliveryUpdateTest, AScriptStartsTheUpdateByNameWithItsOwnSettings) {
  Serve("lua/lua_logic.zbund", "newer bytes");
  server =
      std::make_unique<webtest::DevServerProcess>(std::vector<std::string>{"--content", served});
  // Off beforehand, so only the script's own assignment can turn the update on.
  vuz::AppConst::UpdateMode = false;
  ASSERT_TRUE(game->RunScript(R"(
    Harnwick.AppConst.UpdateMode = true
    Harnwick.AppConst.WebUrl = ")" +
                              server->Url("/StreamingAssets/") + R"("
    local n = GameObject.Find("GameManager"):SendMessage("OnUpdateResource")
    assert(n == 1, "receivers: " .. tostring(n))
  )"));
  // Only success ends this wait early; a failed update uses up all 20000 frames, at least 20
  // seconds at a millisecond each, before the log is printed.
  ASSERT_TRUE(game->RunUntil(
      [&] {
        return !messages.Bodies("UpdateMessage").empty() &&
               messages.Bodies("UpdateMessage").back() == "更新完成!!";
      },
      20000, true))
      << game->LogText();
  EXPECT_EQ(Downloads(), std::vector<std::string>{Url("lua/lua_logic.zbund")});
  EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), "newer bytes");
}

TEST_F(DeliveryUpdateTest, ListLeavingTheDataDirectoryIsRefused) {
  std::string list = ReadFile(served + "/files.txt");
  // The digest is right for the served bytes, so the path alone is the ground for refusal.
  WriteFile(served + "/files.txt", list + "../../evil.txt|" + vuz::Util::md5("evil") + "\n");
  WriteFile(served + "/evil.txt", "evil");
  Update();
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>files.txt");
  EXPECT_TRUE(game->log->Contains("a \"..\" step", engine::LogLevel::Error));
  EXPECT_TRUE(Downloads().empty());
  // Two steps up from `data` land here if it lies one folder below "persistent", and in
  // "persistent" itself if it lies two below.
  EXPECT_FALSE(fs::exists(dir / "evil.txt"));
  EXPECT_FALSE(fs::exists(dir / "persistent/evil.txt"));
}

}  // namespace
}  // namespace deliverytest
