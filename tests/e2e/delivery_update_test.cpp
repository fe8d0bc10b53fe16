// The update download against the devserver as a real process: only files whose digest
// differs are fetched, each is checked before it replaces the local one, and every failure
// ends in "更新失败!>" with the local file as it was.
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_settings.h"
#include "delivery/thread_manager.h"
#include "delivery/util.h"
#include "delivery_game.h"
#include "engine/web/dev_server_process.h"
#include "support/temp_dir.h"

namespace deliverytest {
namespace {

// Runs the resource update of a booted game against a local server and checks the messages and the
// files it leaves. SetUp copies the built content into a served folder and boots the game on an
// empty persistent folder, so both sides start from the same package. A test changes the served
// side first, mostly through Serve, and then calls Update, which starts the server, sets the
// process-wide update settings and runs frames until a closing message arrives. The results are
// read from the recorded messages, the game log and the files under the data path.
class DeliveryUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(testsupport::BuiltPackage() + "/vuzozez.apk"))
        << "the package is not built";
    fs::copy(testsupport::BuiltPackage() + "/StreamingAssets", served, fs::copy_options::recursive);
    game = std::make_unique<DeliveryGame>(dir / "persistent");
    ASSERT_TRUE(game->Boot()) << game->LogText();
    data = vuz::Util::DataPath();
  }
  void TearDown() override {
    // The game goes first. UpdateMode and WebUrl are static and outlive it, so they are put back
    // for whichever test boots next in this program.
    game.reset();
    vuz::AppConst::UpdateMode = false;
    vuz::AppConst::WebUrl = vuz::AppSettings::Current().Get(vuz::AppSettings::kWebUrl);
  }

  // Serves `served` (with the devserver's `flags`, unless a server runs already) and runs the
  // update to its end.
  void Update(std::vector<std::string> flags = {}, const std::string& webUrl = {}) {
    flags.insert(flags.begin(), {"--content", served});
    // A server that already runs is kept, and the flags then have no effect. A test that needs the
    // address beforehand starts one itself, and a test that changes flags between calls must drop
    // the old one.
    if (!server) server = std::make_unique<webtest::DevServerProcess>(flags);
    vuz::AppConst::UpdateMode = true;
    vuz::AppConst::WebUrl = webUrl.empty() ? server->Url("/StreamingAssets/") : webUrl;
    auto* worker = vuz::AppFacade::Instance().GetManager<vuz::ThreadManager>("ThreadManager");
    ASSERT_NE(worker, nullptr);
    // A short stall limit lets a download that stops sending fail long before the frame limit
    // below is used up.
    worker->downloadOptions.stallSeconds = 1;
    vuz::GameManager* gm = game->Manager();
    ASSERT_NE(gm, nullptr);
    // The routine advances as frames run, so nothing is finished here; the RunUntil below drives
    // it.
    gm->StartRoutine(gm->OnUpdateResource(), "OnUpdateResource");
    bool ended = game->RunUntil(
        [&] {
          // Success is an exact text, but a failure carries a file name after the prefix, hence
          // the match at position 0. The search covers the whole record, so a second Update in one
          // test needs messages.Clear() first or the earlier ending would stop the wait at once.
          for (const std::string& b : messages.Bodies("UpdateMessage"))
            if (b == "更新完成!!" || b.rfind("更新失败!>", 0) == 0) return true;
          return false;
        },
        20000, true);
    ASSERT_TRUE(ended) << game->LogText();
    // The condition never holds, so this runs 30 more paced frames. What follows the closing
    // message, such as a second Game.OnInitOK, can then show up before a test counts it.
    game->RunUntil([] { return false; }, 30, true);
  }

  // The file list of the served folder, written again with one file's new bytes.
  void Serve(const std::string& rel, const std::string& bytes, bool listIt = true) {
    WriteFile(served + "/" + rel, bytes);
    std::string list;
    bool listed = false;
    std::istringstream in(ReadFile(served + "/files.txt"));
    for (std::string line; std::getline(in, line);) {
      // The bar is part of the match, so a path that is merely the beginning of a longer one does
      // not match that entry.
      if (line.rfind(rel + "|", 0) == 0) {
        line = rel + "|" + vuz::Util::md5(bytes);
        listed = true;
      }
      list += line + "\n";
    }
    // A path without an entry goes to the end of the list. With listIt false it stays unlisted,
    // though an existing entry still gets its new digest.
    if (!listed && listIt) list += rel + "|" + vuz::Util::md5(bytes) + "\n";
    WriteFile(served + "/files.txt", list);
  }

  // The download messages in the order sent, cut at the '?' so that the query part of the address
  // does not matter. Url() builds the same shape for comparison.
  std::vector<std::string> Downloads() const {
    std::vector<std::string> out;
    for (const std::string& b : messages.Bodies("UpdateMessage"))
      if (b.rfind("downloading>>", 0) == 0) out.push_back(b.substr(0, b.find('?')));
    return out;
  }
  // Needs a running server, since the address comes from it.
  std::string Url(const std::string& rel) const {
    return "downloading>>" + server->Url("/StreamingAssets/" + rel);
  }
  // Looks through all subfolders for the two suffixes that must be gone once an update has ended,
  // whether it succeeded or failed.
  bool LeftoversIn(const std::string& folder) const {
    for (auto& e : fs::recursive_directory_iterator(folder))
      if (e.path().string().ends_with(".unverified") || e.path().string().ends_with(".new"))
        return true;
    return false;
  }

  // Declared first because served is built from it, and so destroyed last, after the server that
  // reads from it.
  testsupport::TempDir dir;
  std::string served = dir / "served";
  std::string data;
  // Constructed with the fixture, so it is registered before SetUp boots the game.
  MessageRecorder messages;
  std::unique_ptr<DeliveryGame> game;
  std::unique_ptr<webtest::DevServerProcess> server;
};

TEST_F(DeliveryUpdateTest, IdenticalListDownloadsNothingAndTheBootGoesOn) {
  Update();
  EXPECT_TRUE(Downloads().empty());
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!");
  EXPECT_TRUE(
      game->log->Contains("LoadUpdate---->>>" + server->Url("/StreamingAssets/files.txt?v="),
                          engine::LogLevel::Warning));
  // One from the boot in SetUp, one from the boot going on after the update. A count of 1 in the
  // failure tests means that the second never came.
  EXPECT_EQ(game->Count("Game.OnInitOK"), 2);
}

TEST_F(DeliveryUpdateTest, BackslashesInTheBaseUrlAreRemoved) {
  // Started here because the address must be known before it can be escaped; Update then keeps
  // this server.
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
  // List order: the changed file keeps its place in the list, while the new one was appended by
  // Serve.
  std::vector<std::string> expected = {Url("lua/lua_logic.zbund"), Url("extra/new.txt")};
  EXPECT_EQ(Downloads(), expected);
  EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), "newer bytes");
  EXPECT_EQ(ReadFile(data + "extra/new.txt"), "a new file");
  EXPECT_EQ(ReadFile(data + "files.txt"), ReadFile(served + "/files.txt"));
  std::vector<std::string> done = {data + "lua/lua_logic.zbund", data + "extra/new.txt"};
  EXPECT_EQ(messages.Bodies("UpdateDownload"), done);
  auto speeds = messages.Bodies("UpdateProgress");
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
    // "a|b" becomes "  a |<tab>b " with a carriage return, followed by a blank line. Without
    // trimming, the path or the digest would differ and cause a download.
    list += "  " + line.substr(0, bar) + " |\t" + line.substr(bar + 1) + " \r\n\r\n";
  }
  WriteFile(served + "/files.txt", "\n" + list);
  Update();
  EXPECT_TRUE(Downloads().empty()) << game->LogText();
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!");
}

TEST_F(DeliveryUpdateTest, UnreachableListFailsWithAnEmptyName) {
  Update({}, "http://127.0.0.1:1/StreamingAssets/");
  // The list itself could not be fetched, so nothing follows the prefix.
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
  std::vector<Case> cases = {
      {"404", {"--not-found", "--fault-file", rel}},
      {"cut short", {"--cut-short", "--fault-file", rel}},
      {"no size, never ends", {"--no-size", "--delay-ms", "20000", "--fault-file", rel}},
      {"digest differs", {}, true},
  };
  const std::string before = ReadFile(data + rel);
  const std::string listBefore = ReadFile(data + "files.txt");
  std::string bytes(200 * 1024, 'x');
  // Done once for all cases: the list holds the digest of these bytes and the local file differs,
  // so a download is due. As a failed case leaves the local file alone, the next one starts from
  // the same state.
  Serve(rel, bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Changes the file but not its list entry. The changed bytes stay in place, so this case has
    // to come last.
    if (c.wrongDigest) WriteFile(served + "/" + rel, bytes + "tampered");
    messages.Clear();
    Update(c.flags);
    EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>" + data + rel)
        << game->LogText();
    EXPECT_EQ(ReadFile(data + rel), before);
    EXPECT_EQ(ReadFile(data + "files.txt"), listBefore);
    EXPECT_FALSE(LeftoversIn(data));
    EXPECT_EQ(game->Count("Game.OnInitOK"), 1);
    // Makes the next Update start a server with its own flags.
    server.reset();
  }
}

TEST_F(DeliveryUpdateTest, ABadDigestRefusesOnlyItsOwnFile) {
  const std::string bad = "lua/lua.zbund";
  const std::string before = ReadFile(data + bad);
  const std::string listBefore = ReadFile(data + "files.txt");
  Serve("lua/lua_logic.zbund", "newer bytes");
  std::string list = ReadFile(served + "/files.txt");
  size_t at = list.find(bad + "|");
  ASSERT_NE(at, std::string::npos);
  // Skips the path and the bar, then replaces the 32 hex digits of the MD5 digest with text that
  // cannot be one.
  list.replace(at + bad.size() + 1, 32, "not-a-digest");
  WriteFile(served + "/files.txt", list);
  WriteFile(served + "/" + bad, "would replace it");
  Update();
  // The entry with the unusable digest is not even requested, while the good one is still fetched.
  EXPECT_EQ(Downloads(), std::vector<std::string>{Url("lua/lua_logic.zbund")});
  EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), "newer bytes");
  EXPECT_EQ(ReadFile(data + bad), before);
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>" + data + bad);
  EXPECT_TRUE(game->log->Contains("files.txt line ", engine::LogLevel::Error));
  // The old list stays although one file was replaced, because the update as a whole failed.
  EXPECT_EQ(ReadFile(data + "files.txt"), listBefore);
  EXPECT_EQ(game->Count("Game.OnInitOK"), 1);
}

// Scripts reach the update only through the engine's message sending by name; what they set
// in AppConst before is what the update uses.
TEST_F(DeliveryUpdateTest, AScriptStartsTheUpdateByNameWithItsOwnSettings) {
  Serve("lua/lua_logic.zbund", "newer bytes");
  server =
      std::make_unique<webtest::DevServerProcess>(std::vector<std::string>{"--content", served});
  // Switched off here so that only the script's own assignment can turn it on.
  vuz::AppConst::UpdateMode = false;
  // The first raw string ends just after the opening quote of the Lua string, and the second
  // begins with its closing quote, so the address lands between them. A failed assert in the chunk
  // makes RunScript return false.
  ASSERT_TRUE(game->RunScript(R"(
    Harnwick.AppConst.UpdateMode = true
    Harnwick.AppConst.WebUrl = ")" +
                              server->Url("/StreamingAssets/") + R"("
    local n = GameObject.Find("GameManager"):SendMessage("OnUpdateResource")
    assert(n == 1, "receivers: " .. tostring(n))
  )"));
  ASSERT_TRUE(game->RunUntil(
      [&] {
        // The empty check must come first, since back() on an empty vector is undefined.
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
  WriteFile(served + "/files.txt", list + "../../evil.txt|" + vuz::Util::md5("evil") + "\n");
  WriteFile(served + "/evil.txt", "evil");
  Update();
  // The message names the list, not the entry: one path with a ".." step refuses the whole list.
  EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新失败!>files.txt");
  EXPECT_TRUE(game->log->Contains("a \"..\" step", engine::LogLevel::Error));
  EXPECT_TRUE(Downloads().empty());
  // Two places above the data folder where the file could have landed are checked.
  EXPECT_FALSE(fs::exists(dir / "evil.txt"));
  EXPECT_FALSE(fs::exists(dir / "persistent/evil.txt"));
}

}  // namespace
}  // namespace deliverytest
