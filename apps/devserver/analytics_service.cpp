/*
 * Receives the game's sealed analytics requests and serves what was stored as JSON. The /r, /gr
 * and /ur routes first go through OpenPayload, which opens the q parameter with the key and IV and
 * accepts only a JSON object; the route then checks its own fields before it uses store_. The /api
 * routes read the store from plain query parameters. The order is AddOptions, parsing of the
 * command line, then Prepare, which loads the key and IV and opens the store, before requests
 * arrive.
 */
#include "analytics_service.h"

#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analytics/payload_seal.h"
#include "query_param.h"

namespace devserver {
namespace {

using Json = nlohmann::ordered_json;

// Returns nothing, so a handler can refuse and leave in one return statement.
void Refuse(httplib::Response& res, const char* route, const std::string& reason) {
  // The reason only: never the key, the IV or the payload.
  std::cerr << "analytics: refused " << route << ": " << reason << std::endl;
  res.status = 400;
  res.set_content(reason + "\n", "text/plain");
}

}  // namespace

// The options are bound to members by reference, so the service must still exist when the app
// parses its arguments.
void AnalyticsService::AddOptions(CLI::App& app) {
  app.add_option("--settings", settingsFile_,
                 "analytics: the game's settings.json (analyticsAesKey, analyticsIv)");
  app.add_option("--analytics-store", storeFile_,
                 "analytics: SQLite file for events and scores (default: in memory)");
}

bool AnalyticsService::Prepare(std::string* error) {
  if (!settingsFile_.empty()) {
    std::ifstream in(settingsFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With false as third argument malformed text gives a discarded value instead of an exception.
    // A missing file ends in the same error below.
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
      *error = "--settings " + settingsFile_ + ": not a readable JSON object";
      return false;
    }
    // A missing field and one that is not a string both come back empty, so a single test below
    // covers them.
    auto field = [&](const char* name) {
      auto it = j.find(name);
      return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    key_ = field("analyticsAesKey");
    iv_ = field("analyticsIv");
    if (key_.empty() || iv_.empty()) {
      *error = "--settings " + settingsFile_ + ": no analyticsAesKey or analyticsIv";
      return false;
    }
  }
  // Opened last, so bad settings end the start before the store is touched.
  return store_.Open(storeFile_, error);
}

// On false the response already holds the refusal and the caller just returns. On true the text in
// json is known to parse as an object.
bool AnalyticsService::OpenPayload(const char* route, const httplib::Request& req,
                                   httplib::Response& res, std::string* json) {
  if (key_.empty()) {
    Refuse(res, route, "no --settings given, so nothing can be opened");
    return false;
  }
  if (!req.has_param("q")) {
    Refuse(res, route, "no q");
    return false;
  }
  // httplib has percent-decoded the value already; decoding text without "%" again is a no-op.
  try {
    *json = vuz::PayloadSeal::Open(req.get_param_value("q"), key_, iv_);
  } catch (const std::exception& e) {
    Refuse(res, route, std::string("cannot open the payload: ") + e.what());
    return false;
  }
  // Parsed only as a check. The caller gets the text, so /r can store the envelope exactly as it
  // was sent.
  auto parsed = Json::parse(*json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Refuse(res, route, "the payload is not a JSON object");
    return false;
  }
  return true;
}

void AnalyticsService::Mount(httplib::Server& server) {
  server.Get("/r", [this](const httplib::Request& req, httplib::Response& res) {
    std::string json;
    if (!OpenPayload("/r", req, res, &json)) return;
    // Cannot fail, as OpenPayload has just parsed the same text.
    Json envelope = Json::parse(json);
    auto type = envelope.find("_type");
    // A quoted "7" and a 7.0 are refused too, since neither is an integer in JSON terms.
    if (type == envelope.end() || !type->is_number_integer())
      return Refuse(res, "/r", "the envelope has no integer _type");
    store_.AddEvent(type->get<long long>(), json);
    // Comes after the write, so the store already holds the event.
    Changed();
    res.set_content("ok\n", "text/plain");
  });
  server.Get("/gr", [this](const httplib::Request& req, httplib::Response& res) {
    std::string json;
    if (!OpenPayload("/gr", req, res, &json)) return;
    Json payload = Json::parse(json);
    auto topn = payload.find("topn");
    if (topn == payload.end() || !topn->is_number_integer())
      return Refuse(res, "/gr", "the payload has no integer topn");
    auto gameId = payload.find("game_id");
    if (gameId != payload.end() && !gameId->is_number_integer())
      return Refuse(res, "/gr", "the payload's game_id is not an integer");
    // Clamped before narrowing to int: 5000000000 becomes 1000 instead of overflowing, and -5
    // becomes 0.
    int n = static_cast<int>(std::clamp<long long>(topn->get<long long>(), 0, 1000));
    Json answer;
    // game_id is optional: an absent one is answered as 0, a given one is echoed.
    answer["game_id"] = gameId == payload.end() ? Json(0) : *gameId;
    answer["topn"] = n;
    // Parsed back so that the list nests as JSON; the plain text would be added as one quoted
    // string.
    answer["list"] = Json::parse(store_.LeaderboardJson(n));
    res.set_content(answer.dump(), "application/json");
  });
  server.Get("/ur", [this](const httplib::Request& req, httplib::Response& res) {
    std::string json;
    if (!OpenPayload("/ur", req, res, &json)) return;
    Json payload = Json::parse(json);
    // All four must be strings: "120" passes as a score, the number 120 does not. The first one
    // that fails is named in the answer.
    for (const char* name : {"uid", "score", "ce", "level"}) {
      auto it = payload.find(name);
      if (it == payload.end() || !it->is_string())
        return Refuse(res, "/ur", std::string("the payload's ") + name + " is not a text");
    }
    // The implicit conversions to string would throw on a missing or differently typed field,
    // which the loop above has ruled out.
    store_.AddScore(payload["uid"], payload["score"], payload["level"]);
    Changed();
    res.set_content("{\"ok\":true}", "application/json");
  });
  server.Get("/api/events", [this](const httplib::Request& req, httplib::Response& res) {
    AnalyticsStore::EventFilter filter;
    filter.type = IntegerParam(req, "type", 0);
    filter.name = req.get_param_value("name");
    filter.player = req.get_param_value("player");
    filter.before = IntegerParam(req, "before", 0);
    // Clamped in 64 bits before the cast, so 0 asks for one event and 5000 for 1000.
    filter.limit = int(std::clamp<int64_t>(IntegerParam(req, "limit", 200), 1, 1000));
    res.set_content(store_.EventsJson(filter), "application/json");
  });
  server.Get("/api/leaderboard", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content(
        store_.LeaderboardJson(int(std::clamp<int64_t>(IntegerParam(req, "limit", 100), 1, 1000))),
        "application/json");
  });
  server.Get("/api/stats", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(store_.StatsJson(), "application/json");
  });
}

}  // namespace devserver
