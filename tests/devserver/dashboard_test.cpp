// The devserver's dashboard routes over real sockets: profile reports in and out, the long
// poll, the events listing's filters and pages, the traffic figures and the served Chart.js.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "analytics/payload_seal.h"
#include "engine/loop/engine.h"
#include "engine/web/dev_server_process.h"
#include "engine/web/frame_pump.h"
#include "engine/web/web_request.h"
#include "support/files.h"

namespace {

using Json = nlohmann::json;

struct Reply {
  long status = 0;
  std::string body;
  // With exceptions turned off, a body that is not JSON gives a discarded value instead of
  // throwing.
  Json json() const { return Json::parse(body, nullptr, false); }
};

// GoogleTest builds a new fixture, and so a new server process, for each test; the exact counts
// below rely on no other test's reports or events being there.
class DashboardRoutes : public ::testing::Test {
 protected:
  DashboardRoutes()
      : server_({"--port", "0", "--settings", VUZ_SOURCE_DIR "/content/settings.json"}) {
    // The key and IV come from the same settings file the server is started with, so it can open
    // what SendEvent seals.
    auto settings = Json::parse(testsupport::ReadFile(VUZ_SOURCE_DIR "/content/settings.json"));
    key_ = settings["analyticsAesKey"];
    iv_ = settings["analyticsIv"];
  }

  // Starts a request now; Await runs frames until it has answered.
  std::shared_ptr<engine::WebRequest> Start(const std::string& path,
                                            const std::string* body = nullptr) {
    return body ? engine::WebRequest::Post(server_.Url(path), *body)
                : engine::WebRequest::Get(server_.Url(path), 30);
  }
  Reply Await(const std::shared_ptr<engine::WebRequest>& r) {
    // A time-out here is a non-fatal failure: the test goes on with whatever status and text the
    // request has by then.
    EXPECT_TRUE(webtest::PumpUntil(
        engine_, [&] { return r->IsDone(); }, std::chrono::seconds(30)))
        << r->Url();
    return {r->Status(), r->Text()};
  }
  Reply Get(const std::string& path) { return Await(Start(path)); }
  Reply Post(const std::string& path, const std::string& body) { return Await(Start(path, &body)); }

  // An analytics event as the game sends it: `type`, its name and its player.
  void SendEvent(int type, const std::string& name, const std::string& uid) {
    Json envelope = {{"_id", "x"},
                     {"_type", type},
                     {"_user", {{"uid", uid}}},
                     {"_param", {{"event", name}, {"level", 3}}}};
    std::string q = vuz::PayloadSeal::Seal(envelope.dump(), key_, iv_);
    // The assertion ends only this helper, not the calling test. Waiting for the answer before
    // returning keeps successive events in the order they were sent.
    ASSERT_EQ(Get("/r?q=" + q).status, 200);
  }
  static std::string Report(int frames) {
    // Frames, total and phases together are accepted; the test below shows that frames alone
    // answers 400.
    return Json{
        {"frames", frames}, {"total", {{"mean", 1.0}}}, {"phases", {{"update", {{"mean", 1.0}}}}}}
        .dump();
  }

  engine::Engine engine_;
  webtest::DevServerProcess server_;
  std::string key_, iv_;
};

TEST_F(DashboardRoutes, ProfileReportsAreKeptInOrderAndWhatIsNoReportIsRefused) {
  EXPECT_EQ(Post("/profile", Report(60)).status, 200);
  EXPECT_EQ(Post("/profile", Report(61)).status, 200);
  struct Case {
    std::string body;
    long status;
  };
  // The 300 KiB of spaces is not JSON either, but its size decides the answer: 413, not 400.
  for (const Case& c : {Case{"not json", 400}, Case{"[1,2]", 400}, Case{R"({"frames":1})", 400},
                        Case{std::string(300 * 1024, ' '), 413}})
    EXPECT_EQ(Post("/profile", c.body).status, c.status) << c.body.substr(0, 20);
  Json all = Get("/api/profile").json();
  ASSERT_EQ(all.size(), 2u) << all.dump();
  EXPECT_EQ(all[0]["report"]["frames"], 60);
  EXPECT_EQ(all[1]["report"]["frames"], 61);
  // The since bound is exclusive: passing the first report's seq leaves only the second.
  Json after = Get("/api/profile?since=" + std::to_string(all[0]["seq"].get<int>())).json();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]["report"]["frames"], 61);
}

TEST_F(DashboardRoutes, AWaitingPollAnswersWhenSomethingArrives) {
  // With wait=0 the current version comes back at once. It is read before the event is sent, so
  // even an event that overtakes the poll leaves the server's version above since.
  uint64_t version = Get("/api/changes?wait=0").json()["version"];
  // Waits up to 20 s; the event below, not the time-out, ends it.
  auto poll = Start("/api/changes?since=" + std::to_string(version) + "&wait=20000");
  SendEvent(1, "game_start", "player-a");
  // Await allows 30 s, longer than the poll's own 20 s, so a poll that merely timed out would
  // still answer; the version comparison is what exposes it.
  Json changed = Await(poll).json();
  EXPECT_GT(changed["version"].get<uint64_t>(), version) << changed.dump();
  // A report wakes it too.
  version = changed["version"];
  // The poll starts from the version just returned; with the old one, the earlier event would
  // already satisfy it and the report would prove nothing.
  poll = Start("/api/changes?since=" + std::to_string(version) + "&wait=20000");
  Post("/profile", Report(1));
  EXPECT_GT(Await(poll).json()["version"].get<uint64_t>(), version);
}

TEST_F(DashboardRoutes, EventsFilterByTypeNameAndPlayerAndPageNewestFirst) {
  SendEvent(1, "game_start", "player-a");
  SendEvent(1003, "play_close", "player-a");
  SendEvent(1003, "play_close", "player-b");
  SendEvent(1003, "ad_show", "player-b");
  auto names = [&](const std::string& query) {
    std::vector<std::string> out;
    for (auto& e : Get("/api/events?" + query).json())
      out.push_back(e["envelope"]["_param"]["event"]);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(""), (V{"ad_show", "play_close", "play_close", "game_start"}));
  EXPECT_EQ(names("type=1"), (V{"game_start"}));
  EXPECT_EQ(names("name=play_close"), (V{"play_close", "play_close"}));
  EXPECT_EQ(names("player=player-b"), (V{"ad_show", "play_close"}));
  EXPECT_EQ(names("type=1003&player=player-a"), (V{"play_close"}));
  // Pages: the newest two, then the two before the last one shown.
  Json first = Get("/api/events?limit=2").json();
  ASSERT_EQ(first.size(), 2u);
  // The before bound is exclusive too. The first page ends at player-b's play_close, so the next
  // holds player-a's play_close and then game_start.
  EXPECT_EQ(names("limit=2&before=" + std::to_string(first[1]["id"].get<int>())),
            (V{"play_close", "game_start"}));

  Json stats = Get("/api/stats").json();
  EXPECT_EQ(stats["events"], 4);
  // The counts are summed because the four events may fall on both sides of a minute boundary.
  int perMinute = 0;
  for (auto& r : stats["perMinute"]) perMinute += r["count"].get<int>();
  EXPECT_EQ(perMinute, 4);
  // The most frequent name comes first: play_close was sent twice, the others once.
  EXPECT_EQ(stats["names"][0], (Json{{"name", "play_close"}, {"count", 2}}));
  EXPECT_EQ(stats["byPlayer"].size(), 2u);
}

TEST_F(DashboardRoutes, ThePageAndDebiansChartJsAreServed) {
  Reply page = Get("/");
  EXPECT_EQ(page.status, 200);
  // The page must name the same path that is fetched next, so the script it asks for is one the
  // server answers.
  EXPECT_NE(page.body.find("/static/chart.js"), std::string::npos);
  Reply chart = Get("/static/chart.js");
  EXPECT_EQ(chart.status, 200);
  EXPECT_NE(chart.body.find("Chart.js"), std::string::npos);
}

}  // namespace
