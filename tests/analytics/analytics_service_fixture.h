#pragma once
// A host test with the devserver's analytics service on loopback, opened with the keys of
// the game's own settings file, and the analytics client pointed at it.
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/my_game_analytics_mgr.h"
#include "app/app_settings.h"
#include "engine/platform/stored_settings.h"
#include "engine/web/dev_server_process.h"
#include "engine/web/frame_pump.h"
#include "engine/web/web_client.h"
#include "engine/web/web_request.h"
#include "scripting/lua_host_fixture.h"
#include "support/files.h"

namespace vuz::analyticstest {

inline const std::string kSettingsFile = VUZ_SOURCE_DIR "/content/settings.json";

class AnalyticsServiceTest : public scripttest::LuaHostTest {
 protected:
  AnalyticsServiceTest()
      : server_({"--port", "0", "--settings", kSettingsFile, "--request-log", requests_ / "log"}) {
    engine::StoredSettings::Close();
    engine::StoredSettings::Open(requests_ / "settings.sqlite");
    AppSettings::Install(AppSettings::Load(kSettingsFile));
    MyGameAnalyticsMgr::baseUrl = server_.Url("");
    MyGameAnalyticsMgr::instance = nullptr;
  }
  ~AnalyticsServiceTest() override {
    MyGameAnalyticsMgr::instance = nullptr;
    engine::StoredSettings::Close();
  }

  // A JSON answer of the devserver, fetched through the engine's own web requests.
  nlohmann::ordered_json Fetch(const std::string& path) {
    std::string body;
    bool done = false;
    engine::WebRequest::Get(server_.Url(path), 5, [&](engine::WebRequest& r) {
      body = r.Text();
      done = true;
    });
    EXPECT_TRUE(webtest::PumpUntil(engine, [&] { return done; }));
    return nlohmann::ordered_json::parse(body, nullptr, false);
  }
  // Waits until every request sent so far is answered (the service stores an event before it
  // answers), then runs a frame to deliver the answers: nothing more is on its way after it.
  void FinishRequests() {
    ASSERT_TRUE(engine::WebClient::Of(engine).WaitForTransfers(30));
    engine.RunFrame();
  }
  std::string RequestLog() const { return testsupport::ReadFile(requests_ / "log"); }
  // The request log once it holds `count` lines starting with `prefix`: the service writes a
  // line after its answer, so a stored event can be ahead of its line.
  std::string RequestLogWith(const std::string& prefix, size_t count) {
    std::string log;
    webtest::PumpUntil(engine, [&] {
      log = RequestLog();
      size_t found = 0;
      for (size_t at = 0; (at = log.find(prefix, at)) != std::string::npos; at += prefix.size())
        found += at == 0 || log[at - 1] == '\n';
      return found >= count;
    });
    return log;
  }
  const webtest::DevServerProcess& Server() const { return server_; }

 private:
  testsupport::TempDir requests_;
  webtest::DevServerProcess server_;
};

}  // namespace vuz::analyticstest
