// The game's frame profile and the devserver's dashboard, end to end: a headless run posts a
// summary a second whose phases add up to the frame, writes a trace-event file with the
// start-up's spans, and the page in headless Chromium plots it all and follows new events
// without a reload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "analytics/payload_seal.h"
#include "engine/web/dev_server_process.h"
#include "scripted_game.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"
#include "support/web_driver.h"

namespace {

using Json = nlohmann::ordered_json;
using testsupport::Joined;

class DashboardRun : public ::testing::Test {
 protected:
  DashboardRun()
      : server_({"--port", "0", "--settings", VUZ_SOURCE_DIR "/content/settings.json"}) {}

  // The sample game, its analytics pointed at our devserver, for `seconds` with `flags`.
  testsupport::RunResult Play(const std::string& seconds, std::vector<std::string> flags) {
    if (package_.empty())
      package_ = e2etest::PackScriptedGame(
          dir_.path(), "", [this](Json& settings) { settings["analyticsUrl"] = server_.Url(""); });
    std::vector<std::string> args = {"--headless",        "--package", package_, "--persistent-dir",
                                     dir_ / "persistent", "--seconds", seconds};
    args.insert(args.end(), flags.begin(), flags.end());
    return testsupport::RunProgram(testsupport::GameExecutable(), args);
  }
  Json Fetch(const std::string& path) { return e2etest::FetchJson(server_.Url(path)); }

  testsupport::TempDir dir_;
  webtest::DevServerProcess server_;
  std::string package_;
};

double Sum(const Json& phases, const char* field) {
  double sum = 0;
  for (auto& [name, v] : phases.items()) sum += field ? v[field].get<double>() : v.get<double>();
  return sum;
}

TEST_F(DashboardRun, ProfileSummariesAddUpAndTheTraceHoldsTheStartUp) {
  const std::string trace = dir_ / "trace.json";
  auto run = Play("6", {"--profile", server_.Url("/profile"), "--trace", trace});
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);

  Json reports = Fetch("/api/profile");
  ASSERT_GE(reports.size(), 1u) << Joined(run.lines);
  for (auto& entry : reports) {
    const Json& r = entry["report"];
    EXPECT_GE(r["frames"].get<int>(), 60) << r.dump();
    double total = r["total"]["mean"].get<double>();
    EXPECT_NEAR(Sum(r["phases"], "mean"), total, 0.05 * total) << r.dump();
    double slowest = r["slowest"]["total"].get<double>();
    EXPECT_NEAR(Sum(r["slowest"]["phases"], nullptr), slowest, 0.05 * slowest) << r.dump();
    EXPECT_GE(slowest, r["total"]["p99"].get<double>());
    EXPECT_GT(r["luaKiB"].get<double>(), 0);
    // Most numerous first, scene objects among them.
    const Json& objects = r["objects"];
    ASSERT_FALSE(objects.empty());
    for (size_t i = 1; i < objects.size(); ++i) EXPECT_GE(objects[i - 1][1], objects[i][1]);
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const Json& o) {
      return o[0] == "SceneObject" && o[1] > 10;
    })) << objects.dump();
  }

  auto doc = Json::parse(testsupport::ReadFile(trace), nullptr, false);
  ASSERT_TRUE(doc.is_object()) << "not JSON: " << trace;
  std::set<std::string> names;
  for (auto& e : doc["traceEvents"]) names.insert(e["name"].get<std::string>());
  for (const char* name : {"extraction", "bundles", "lua state", "Game.OnInitOK", "frame", "input",
                           "fixed", "update", "gc"})
    EXPECT_TRUE(names.count(name)) << name;
}

TEST_F(DashboardRun, ThePagePlotsTheRunAndFollowsNewEventsAndFilters) {
  auto run = Play("5", {"--profile", server_.Url("/profile")});
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  ASSERT_GE(Fetch("/api/events").size(), 1u) << Joined(run.lines);

  testsupport::WebDriver browser;
  browser.Open(server_.Url("/"));
  // The charts have points: the profile's seconds and the events' minutes.
  Json points = browser.WaitFor(
      "const c = id => Chart.getChart(id);"
      "return [c('profile-chart').data.datasets[0].data.length,"
      "        c('per-minute').data.datasets.reduce((n, d) => n + d.data.length, 0),"
      "        c('names-chart').data.datasets[0].data.length];",
      [](const Json& v) { return v.is_array() && v[0] > 0 && v[1] > 0 && v[2] > 0; });
  ASSERT_TRUE(points[0] > 0 && points[1] > 0 && points[2] > 0) << points.dump();

  // A new event shows without a reload: the mark set in this page is still there.
  browser.Run("window.stillTheSamePage = true; return null;");
  const std::string rows = "return document.querySelectorAll('#events tbody tr.event').length;";
  int before = browser.Run(rows);
  auto settings = Json::parse(testsupport::ReadFile(VUZ_SOURCE_DIR "/content/settings.json"));
  Json envelope = {
      {"_type", 1003}, {"_user", {{"uid", "tester"}}}, {"_param", {{"event", "dashboard_check"}}}};
  std::string q =
      vuz::PayloadSeal::Seal(envelope.dump(), settings["analyticsAesKey"].get<std::string>(),
                             settings["analyticsIv"].get<std::string>());
  ASSERT_EQ(Fetch("/r?q=" + q).is_discarded(), true);  // "ok", not JSON
  Json after = browser.WaitFor(rows, [&](const Json& v) { return v.get<int>() > before; });
  EXPECT_EQ(after.get<int>(), before + 1);
  EXPECT_EQ(browser.Run("return window.stillTheSamePage === true;"), true);

  // A filter narrows the table to the one event of that name.
  browser.WaitFor(
      "return Array.from(document.querySelectorAll('#name option')).map(o => o.value);",
      [](const Json& v) { return std::find(v.begin(), v.end(), "dashboard_check") != v.end(); });
  browser.Run(
      "const s = document.getElementById('name'); s.value = 'dashboard_check';"
      "s.dispatchEvent(new Event('change')); return null;");
  Json shown = browser.WaitFor(
      "return Array.from(document.querySelectorAll('#events tbody tr.event'))"
      "  .map(r => r.children[3].textContent);",
      [](const Json& v) { return v.size() == 1; });
  EXPECT_EQ(shown, Json::array({"dashboard_check"}));

  EXPECT_EQ(browser.ScreenshotPng().substr(1, 3), "PNG");
}

}  // namespace
