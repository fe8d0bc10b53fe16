/*
 * Serves the dashboard page, its chart script and the JSON routes the page reads. A game posts its
 * profile to "/profile", where the report is checked, stored in profiles_ and announced through
 * feed_. That ends a wait in "/api/changes", and "/api/profile" then returns the reports after a
 * given sequence number. The handlers capture this, so the service must outlive the server it is
 * mounted on.
 */
#include "dashboard_service.h"

#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "dashboard_page.h"
#include "query_param.h"

namespace devserver {
void DashboardService::AddOptions(CLI::App& app) {
  app.add_option("--chart-js", chartJsFile_,
                 "dashboard: Chart.js to serve to the page (default: Debian's libjs-chart.js)");
}

// Returns true even when the script cannot be read: the server still starts, and
// "/static/chart.js" answers 404. An empty file counts as unreadable, since chartJs_ stays empty
// in both cases.
bool DashboardService::Prepare(std::string*) {
  std::ifstream in(chartJsFile_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (in) chartJs_ = text.str();
  if (chartJs_.empty())
    std::cerr << "dashboard: no charts: cannot read " << chartJsFile_
              << " (Debian's libjs-chart.js)" << std::endl;
  return true;
}

void DashboardService::Mount(httplib::Server& server) {
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(DashboardPage(), "text/html; charset=utf-8");
  });
  server.Get("/static/chart.js", [this](const httplib::Request&, httplib::Response& res) {
    if (chartJs_.empty()) {
      res.status = 404;
      res.set_content("Chart.js is not installed (Debian's libjs-chart.js)\n", "text/plain");
      return;
    }
    res.set_header("Cache-Control", "max-age=3600");
    res.set_content(chartJs_, "application/javascript");
  });
  server.Get("/api/changes", [this](const httplib::Request& req, httplib::Response& res) {
    // Negative values become 0 before the cast; -1 would otherwise turn into the largest uint64_t.
    auto since = uint64_t(std::max<int64_t>(0, IntegerParam(req, "since", 0)));
    // Milliseconds: 10 seconds by default, and wait=60000 is cut to 20000. A waiting request
    // occupies a worker thread, so the cap limits how long.
    auto waitMs = std::clamp<int64_t>(IntegerParam(req, "wait", 10'000), 0, 20'000);
    uint64_t version = feed_.WaitPast(since, std::chrono::milliseconds(waitMs));
    res.set_content("{\"version\":" + std::to_string(version) + "}", "application/json");
  });
  server.Post("/profile", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > kMaxReportBytes) {
      res.status = 413;
      res.set_content("a profile report is at most 256 KiB\n", "text/plain");
      return;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which the next check turns
    // into a 400.
    auto report = nlohmann::ordered_json::parse(req.body, nullptr, false);
    if (report.is_discarded() || !report.is_object() || !report.contains("phases")) {
      std::cerr << "dashboard: refused /profile: not a profile report" << std::endl;
      res.status = 400;
      res.set_content("not a profile report (a JSON object with \"phases\")\n", "text/plain");
      return;
    }
    profiles_.Add(std::move(report));
    // Bumped after Add, so a page woken by the change already finds the report in the store.
    feed_.Bump();
    res.set_content("ok\n", "text/plain");
  });
  server.Get("/api/profile", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content(profiles_.AfterJson(IntegerParam(req, "since", 0)), "application/json");
  });
}

}  // namespace devserver
