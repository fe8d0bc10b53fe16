// The version check against the devserver's version service as a real process: which answers
// let the boot go on at once, which only through the 10-second fallback, and that it goes on
// exactly once whatever comes first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/app_settings.h"
#include "delivery_game.h"
#include "engine/loop/time.h"
#include "engine/platform/application.h"
#include "engine/web/dev_server_process.h"
#include "support/temp_dir.h"

namespace deliverytest {
namespace {

// Boots the game against a version service with prepared answers and measures in game time when
// the boot goes on. Serve starts the service, and Check then boots a new game, points its settings
// at the endpoint and starts the check, so Serve comes first wherever Endpoint() is used. Wait
// gives real time for an answer from the other process, while RunTo only pushes game time towards
// the fallback. Proceeded and Elapsed read the outcome from the log of the current game and the
// time noted by Check.
class DeliveryVersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(testsupport::BuiltPackage() + "/vuzozez.apk"))
        << "the package is not built";
  }

  // Boots, points the version endpoint at `endpoint` and starts the check.
  void Check(const std::string& endpoint,
             engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
             bool startCheck = true) {
    // Destroyed before the next one is built. A plain assignment would construct the new game
    // first and run the old destructor afterwards, which closes the stored settings the new one
    // uses.
    game.reset();
    game = std::make_unique<DeliveryGame>(dir / "persistent", platform);
    ASSERT_TRUE(game->Boot()) << game->LogText();
    auto settings = nlohmann::json::parse(ReadFile(testsupport::BuiltPackage() + "/settings.json"));
    settings["versionUrl"] = endpoint;
    // The package's settings with just the version address exchanged, installed after the boot and
    // before the check.
    vuz::AppSettings::Install(vuz::AppSettings::Parse(settings.dump(), "settings.json"));
    // Taken right before the check starts, so that Elapsed() measures the ten seconds from the
    // same moment.
    start = engine::Time::GameTime();
    if (startCheck) game->Manager()->ExcCheckVersion();
  }
  void Serve(std::vector<std::string> flags) {
    flags.insert(flags.end(), {"--request-log", requests});
    // Ends the old process before the next one starts with the same request log.
    server.reset();
    server = std::make_unique<webtest::DevServerProcess>(flags);
  }
  std::string Endpoint() const { return server->Url("/version/info?"); }

  // The boot in Check logs the line once itself, which is subtracted: 0 means still waiting, 1
  // gone on, 2 gone on twice. Each game has its own log, so the count starts afresh with each
  // Check.
  int Proceeded() const { return game->Count("Initialize OK!!!") - 1; }
  // Going on before ten seconds of game time cannot come from the fallback, so it must come from
  // the answer. Ask right after Wait returns, because Elapsed() keeps growing.
  bool ProceededAtOnce() const { return Proceeded() == 1 && Elapsed() < 10 - 1e-6; }
  double Elapsed() const { return engine::Time::GameTime() - start; }
  // Frames, with a little wall time each, until `done`.
  bool Wait(const std::function<bool()>& done) { return game->RunUntil(done, 5000, true); }
  // Frames (fast, game time only) until `seconds` after the check started.
  void RunTo(double seconds) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    game->RunUntil([&] { return Elapsed() >= seconds - 1e-9; }, 100000);
  }

  testsupport::TempDir dir;
  std::string requests = dir / "requests.log";
  std::unique_ptr<webtest::DevServerProcess> server;
  std::unique_ptr<DeliveryGame> game;
  double start = 0;
};

TEST_F(DeliveryVersionTest, GoOnAnswersProceedAtOnce) {
  for (const char* code : {"9000", "9002"}) {
    SCOPED_TRACE(code);
    Serve({"--update-type", code});
    Check(Endpoint());
    // No frame has run since the check started, so the text is set directly by the call.
    EXPECT_EQ(MessageRecorder::ProgressText(), "Check Version...");
    ASSERT_TRUE(Wait([&] { return Proceeded() > 0; })) << game->LogText();
    EXPECT_TRUE(ProceededAtOnce()) << Elapsed();
    // Runs past the ten seconds to see that the fallback does not go on a second time.
    RunTo(12);
    EXPECT_EQ(Proceeded(), 1);
    EXPECT_EQ(game->Count("Game.OnInitOK"), 2);
  }
}

TEST_F(DeliveryVersionTest, AScriptStartsTheCheckByName) {
  Serve({"--update-type", "9000"});
  // Boots and sets the endpoint but leaves the start of the check to the script below.
  Check(Endpoint(), engine::RuntimePlatform::Android, /*start=*/false);
  ASSERT_TRUE(game->RunScript(R"(
    local gm = GameObject.Find("GameManager")
    assert(gm:SendMessage("ExcCheckVersion") == 1)
    assert(gm:SendMessage("NoSuchOperation") == 0)
  )"));
  ASSERT_TRUE(Wait([&] { return Proceeded() > 0; })) << game->LogText();
  EXPECT_TRUE(ProceededAtOnce()) << Elapsed();
  // The service's own log proves that the message led to a real request.
  EXPECT_NE(ReadFile(requests).find("GET /version/info?"), std::string::npos);
  EXPECT_TRUE(game->log->Contains("SendMessage NoSuchOperation has no receiver on GameManager",
                                  engine::LogLevel::Warning));
}

TEST_F(DeliveryVersionTest, RequestCarriesTheSixKeysAndThePlatform) {
  struct Case {
    engine::RuntimePlatform platform;
    std::string value;
  };
  for (const Case& c : {Case{engine::RuntimePlatform::Android, "2"},
                        Case{engine::RuntimePlatform::LinuxPlayer, "1"}}) {
    SCOPED_TRACE(c.value);
    // Otherwise the request of the previous platform would still be in the log.
    fs::remove(requests);
    Serve({});
    Check(Endpoint(), c.platform);
    ASSERT_TRUE(Wait([&] { return Proceeded() > 0; })) << game->LogText();
    const vuz::AppSettings& s = vuz::AppSettings::Current();
    // Fixes the order of the keys as well as their values; the trailing 200 is the status noted by
    // the service.
    std::string expected = "GET /version/info?game_id=1002&version_code=3&platform=" + c.value +
                           "&key=" + s.Get("versionApiKey") + "&cid=" + s.Get("versionClientId") +
                           "&time=" + s.Get("versionTime") + " 200";
    EXPECT_NE(ReadFile(requests).find(expected), std::string::npos) << ReadFile(requests);
  }
}

TEST_F(DeliveryVersionTest, NewBuildOpensTheCleanedAddressAndProceedsOnlyAfterTenSeconds) {
  // The address reaches the game with a backslash before some slashes, and the opened one must
  // have none.
  Serve({"--update-type", "9001", "--update-url", "https:\\/\\/store.example\\/vuzozez?id=1"});
  Check(Endpoint());
  ASSERT_TRUE(Wait([] { return !engine::Application::OpenedURLs().empty(); }));
  EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://store.example/vuzozez?id=1");
  // Looks just before and just after the limit, at 9.95 and 10.05 seconds, and once more at 15 for
  // a repeat.
  RunTo(10 - 0.05);
  EXPECT_EQ(Proceeded(), 0);
  RunTo(10.05);
  EXPECT_EQ(Proceeded(), 1);
  RunTo(15);
  EXPECT_EQ(Proceeded(), 1);
}

TEST_F(DeliveryVersionTest, OtherAnswersProceedAsTheyShould) {
  struct Case {
    std::string name;
    std::vector<std::string> flags;
    std::string heard;  // a log line that shows the answer was read
    bool atOnce;
  };
  // The "status no integer" body also carries 9000, which would go on at once with a good status,
  // so its wait shows that the bad status decides.
  std::vector<Case> cases = {
      {"9001 without an address",
       {"--update-type", "9001", "--version-message", "m1"},
       "m1",
       false},
      {"unknown code", {"--update-type", "1234", "--version-message", "m2"}, "m2", false},
      {"status not 200", {"--version-status", "503", "--version-message", "m3"}, "m3", true},
      {"not JSON", {"--version-body", "<html>"}, "version check: the answer is not JSON", false},
      {"one member", {"--version-body", "{\"status\":\"200\"}"}, "at least two members", false},
      {"status no integer",
       {"--version-body", "{\"s\":\"2x\",\"m\":\"\",\"data\":{\"update_type\":9000}}"},
       "is not a 32-bit integer",
       false},
      {"no data", {"--version-body", "{\"s\":\"200\",\"m\":\"\"}"}, "has no \"data\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(c.flags);
    Check(Endpoint());
    // Waits until the answer has been read. Without this, an unchanged count at 9.95 seconds could
    // simply mean that no answer had arrived yet.
    ASSERT_TRUE(Wait([&] { return game->log->Contains(c.heard); })) << game->LogText();
    if (c.atOnce) {
      ASSERT_TRUE(Wait([&] { return Proceeded() > 0; }));
      EXPECT_TRUE(ProceededAtOnce()) << Elapsed();
    } else {
      RunTo(10 - 0.05);
      EXPECT_EQ(Proceeded(), 0);
    }
    RunTo(11);
    EXPECT_EQ(Proceeded(), 1);
  }
}

// No answer can come: the boot goes on once, from the failed request or from the fallback,
// whichever is first, and not again from the other.
TEST_F(DeliveryVersionTest, UnreachableServiceProceedsExactlyOnce) {
  Check("http://127.0.0.1:1/version/info?");
  ASSERT_TRUE(Wait([&] { return Proceeded() > 0; })) << game->LogText();
  RunTo(12);
  EXPECT_EQ(Proceeded(), 1);

  // A service that answers only after the fallback has fired.
  Serve({"--version-delay-ms", "500"});
  Check(Endpoint());
  // Frames run here without pauses, so ten game seconds can pass while the answer is still held
  // back by its half second of real time.
  RunTo(10.5);
  EXPECT_EQ(Proceeded(), 1);
  // No server ran in the first half, so a 200 in the log belongs to this late answer. The 50 paced
  // frames after it let the game handle the answer before the last count.
  Wait([&] { return ReadFile(requests).find(" 200") != std::string::npos; });
  game->RunUntil([] { return false; }, 50, true);
  EXPECT_EQ(Proceeded(), 1);
}

}  // namespace
}  // namespace deliverytest
