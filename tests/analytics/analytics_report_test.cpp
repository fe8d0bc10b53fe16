// Event reports, top lists and score submissions against the devserver's analytics service.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "analytics/json_object.h"
#include "analytics_service_fixture.h"
#include "app/manager_name.h"
#include "delivery/game_manager.h"

namespace vuz::analyticstest {
namespace {

using Json = nlohmann::ordered_json;

// Json is ordered_json, which walks members in insertion order, so comparing this list with a
// vector checks the order of the members as well as their presence.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST_F(AnalyticsServiceTest, DotSendsTheEnvelopeInOrderAndRefusesEmptyReports) {
  Json param;
  // "zeta" goes in before "alpha": a client or service that sorted keys would swap the two and
  // fail the dump comparison at the end of the envelope checks.
  param["zeta"] = 1;
  param["alpha"] = "\xe6\x88\x90";
  auto mgr = MyGameAnalyticsMgr::GetInstance();
  mgr->Dot(0, param);         // dropped
  mgr->Dot(5, std::nullopt);  // dropped
  mgr->Dot(7, param);
  // The same report goes out twice, so the checks can tell what is new for each report (_id) from
  // what stays the same (uid).
  mgr->Dot(7, param);
  FinishRequests();
  Json events = Fetch("/api/events");
  ASSERT_EQ(events.size(), 2u) << events.dump();
  Json e = events[0]["envelope"];
  EXPECT_EQ(Keys(e), (std::vector<std::string>{"_id", "_game_id", "_type", "_time", "_v", "_user",
                                               "_param"}));
  EXPECT_TRUE(e["_id"].is_string());
  // stoll throws when the text does not start with a number or the number does not fit a signed
  // 64-bit integer, so this bounds the id without fixing its value.
  EXPECT_NO_THROW(std::stoll(e["_id"].get<std::string>()));
  EXPECT_NE(e["_id"], events[1]["envelope"]["_id"]);
  EXPECT_EQ(e["_game_id"], 1003);
  EXPECT_EQ(e["_type"], 7);
  EXPECT_TRUE(e["_time"].is_number_integer());
  // The tolerance is a day either way, which leaves room for a time zone shift but still proves
  // the unit: a time in milliseconds would be about a thousand times too large.
  EXPECT_NEAR(e["_time"].get<double>(), double(std::time(nullptr)), 24 * 3600.0);
  EXPECT_EQ(e["_v"], 0);  // no boot manager here
  EXPECT_EQ(Keys(e["_user"]), (std::vector<std::string>{"uid", "ua", "ip", "gaid", "device"}));
  // regex_match has to cover the whole string, so the uid is exactly 32 lower-case hex digits,
  // with nothing before or after them.
  EXPECT_TRUE(std::regex_match(e["_user"]["uid"].get<std::string>(), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(e["_user"]["uid"], e["_user"]["gaid"]);
  EXPECT_EQ(e["_user"]["uid"], events[1]["envelope"]["_user"]["uid"]);
  EXPECT_EQ(e["_user"]["ua"], "");
  EXPECT_EQ(e["_user"]["device"].get<std::string>().rfind("ANDROID|", 0), 0u);
  EXPECT_EQ(e["_param"].dump(), param.dump());  // unchanged, member order included

  // Exactly two reports reached the service, each on the query of the version and game id,
  // the sealed value all percent escapes.
  std::istringstream lines(RequestLogWith("GET /r?", 2));
  int reports = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string prefix = "GET /r?v=0&game_id=1003&q=";
    // This filter is shorter than the prefix on purpose of the check below: a report with another
    // version or game id still gets through here and then fails the assertion, instead of being
    // skipped unnoticed.
    if (line.rfind("GET /r", 0) != 0) continue;
    ++reports;
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // What remains between the prefix and the four characters of the status is the sealed value.
    // With a 26-character prefix, a line of 102 characters leaves 102 - 26 - 4 = 72, which is 24
    // escaped characters.
    std::string q = line.substr(prefix.size(), line.size() - prefix.size() - 4);
    EXPECT_EQ(line.substr(line.size() - 4), " 200");
    // Each escape takes three characters, such as "%61". A length that divides by three also keeps
    // the reads at i + 1 inside the string.
    EXPECT_EQ(q.size() % 3, 0u);
    for (size_t i = 0; i < q.size(); i += 3) {
      ASSERT_EQ(q[i], '%') << q;
      // Decimal digits are never upper case, so '6' and 'b' pass here while 'B' fails.
      EXPECT_TRUE(std::isxdigit(q[i + 1]) && !std::isupper(q[i + 1])) << q;
    }
  }
  EXPECT_EQ(reports, 2);
}

TEST_F(AnalyticsServiceTest, DotCarriesTheBootManagersGameVersion) {
  // Switched off, so the boot manager never wakes and starts a boot.
  engine::SceneObject* host = engine::SceneObject::Create("Boot");
  host->SetActive(false);
  auto* boot = host->AddComponent<GameManager>();
  boot->gameVersion = 12;
  AppFacade::Instance().RemoveManager(ManagerName::Game);
  AppFacade::Instance().AddManager(ManagerName::Game, boot);
  // One report shows the version in both places it travels: inside the sealed envelope as _v and
  // in the open query as v.
  MyGameAnalyticsMgr::GetInstance()->Dot(7, Json{{"k", 1}});
  FinishRequests();
  Json events = Fetch("/api/events");
  ASSERT_EQ(events.size(), 1u) << events.dump();
  EXPECT_EQ(events[0]["envelope"]["_v"], 12);
  std::string log = RequestLogWith("GET /r?", 1);
  EXPECT_NE(log.find("GET /r?v=12&game_id=1003&q=%"), std::string::npos) << log;
  // AppFacade is one shared instance that would otherwise still hold this manager, while the test
  // of the plain envelope relies on finding none and expects version 0.
  AppFacade::Instance().RemoveManager(ManagerName::Game);
}

TEST_F(AnalyticsServiceTest, ScriptsSendObjectsAndTablesAndGetRankAnswersCrosswise) {
  LuaManager* lua = StartedManager();
  Run(lua, R"(
    local m = MyGameAnalyticsMgr.GetInstance()
    local o = JSONObject.New()
    o:AddField("b", 2); o:AddField("a", "x"); o:AddField("list", {3, 2, 1})
    m:Dot(9, o)
    m:Dot(9, {z = 1, a = {k = true}, n = 1.5})
    m:SetRank("1200", "7")
    answers = {}
    m:GetRank(10, function(text) table.insert(answers, "first:" .. text) end)
    m:GetRank(5, function(text) table.insert(answers, "second:" .. text) end)
  )");
  // Both answers are in; the second finds no handle.
  FinishRequests();
  Json events = Fetch("/api/events");
  ASSERT_EQ(events.size(), 2u) << events.dump();
  // Reports travel on their own connections, so they may arrive in either order.
  std::set<std::string> params = {events[0]["envelope"]["_param"].dump(),
                                  events[1]["envelope"]["_param"].dump()};
  // The JSONObject keeps the order in which its fields were added, b before a. A Lua table has no
  // order of its own, and its keys arrive sorted: a, n, z.
  EXPECT_EQ(params, (std::set<std::string>{R"({"b":2,"a":"x","list":[3,2,1]})",
                                           R"({"a":{"k":true},"n":1.5,"z":1})"}));

  EXPECT_TRUE(log->Contains("成功"));
  auto r = Run(lua, "return #answers, answers[1]");
  ASSERT_TRUE(r);
  // Two GetRank calls lead to a single callback: the second call replaced the handle of the first,
  // and whichever answer arrived first used it up.
  EXPECT_EQ((*r)[0].Number(), 1);
  Json answer = Json::parse((*r)[1].String().substr(std::string("second:").size()), nullptr, false);
  ASSERT_TRUE(answer.is_object()) << (*r)[1].String();
  EXPECT_EQ((*r)[1].String().rfind("second:", 0), 0u);
  // The handle is not tied to its request, so the function given with 5 may well receive the
  // answer for 10. Both values are correct here.
  EXPECT_TRUE(answer["topn"] == 10 || answer["topn"] == 5);
  Json board = Fetch("/api/leaderboard");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0]["score"], "1200");
  EXPECT_EQ(board[0]["level"], "7");
}

TEST_F(AnalyticsServiceTest, GetRankCalledFromItsOwnCallbackKeepsTheNewHandle) {
  LuaManager* lua = StartedManager();
  Run(lua, R"(
    local m = MyGameAnalyticsMgr.GetInstance()
    answers = {}
    m:GetRank(3, function(text)
      table.insert(answers, "first")
      m:GetRank(4, function(text) table.insert(answers, "again:" .. text) end)
    end)
  )");
  // The inner GetRank is sent only once the first callback runs. FinishRequests covers just the
  // requests already sent, so the test has to see the first answer before calling it.
  ASSERT_TRUE(
      webtest::PumpUntil(engine, [&] { return (*Run(lua, "return #answers"))[0].Number() >= 1; }));
  FinishRequests();
  auto r = Run(lua, "return #answers, answers[1], answers[2]");
  // The handle has to be released before the callback runs. Releasing it afterwards would wipe the
  // one the inner call had just set, and "first" would be the only entry.
  ASSERT_EQ((*r)[0].Number(), 2);
  EXPECT_EQ((*r)[1].String(), "first");
  Json answer = Json::parse((*r)[2].String().substr(std::string("again:").size()), nullptr, false);
  EXPECT_EQ(answer["topn"], 4) << (*r)[2].String();
}

TEST_F(AnalyticsServiceTest, TheLeaderboardOrdersBestScoresAsNumbers) {
  auto get = [&](const std::string& path) {
    std::string body;
    bool done = false;
    engine::WebRequest::Get(Server().Url(path), 5, [&](engine::WebRequest& r) {
      body = r.Text();
      done = true;
    });
    EXPECT_TRUE(webtest::PumpUntil(engine, [&] { return done; })) << path;
    return body;
  };
  // As text "9" would beat "10" and "100", for one player's best and between players.
  for (auto [uid, score] : {std::pair{"p1", "9"}, {"p1", "10"}, {"p2", "9"}, {"p3", "100"}}) {
    Json payload = {
        {"game_id", 1003}, {"uid", uid}, {"score", score}, {"ce", score}, {"level", "1"}};
    EXPECT_EQ(get("/ur?q=" + MyGameAnalyticsMgr::SealJson(payload)), R"({"ok":true})");
  }
  // Flattens each row to "rank uid score". The typed get calls throw on a mismatch, so the rank
  // has to be a number and the score a text.
  auto rows = [](const Json& list) {
    std::vector<std::string> out;
    for (const Json& row : list)
      out.push_back(std::to_string(row["rank"].get<int>()) + " " + row["uid"].get<std::string>() +
                    " " + row["score"].get<std::string>());
    return out;
  };
  // p1 sends 9 and then 10 and keeps 10. Compared as text, p1 would keep 9 and the 100 of p3 would
  // come last.
  const std::vector<std::string> want = {"1 p3 100", "2 p1 10", "3 p2 9"};
  EXPECT_EQ(rows(Fetch("/api/leaderboard")), want);
  // The request comes from p2, who is third. With topn 2 the list ends after the second row, and
  // the caller's own row is not added.
  Json top = Json::parse(
      get("/gr?q=" + MyGameAnalyticsMgr::SealJson({{"game_id", 1003}, {"uid", "p2"}, {"topn", 2}})),
      nullptr, false);
  ASSERT_TRUE(top.is_object());
  EXPECT_EQ(top["topn"], 2);
  EXPECT_EQ(rows(top["list"]), std::vector<std::string>(want.begin(), want.begin() + 2));
}

TEST_F(AnalyticsServiceTest, ScriptMisuseRaisesErrors) {
  LuaManager* lua = StartedManager();
  struct Case {
    const char* chunk;
    const char* error;
  };
  // GetRank refuses too few or too many arguments, and also numbers with no integer value in
  // range: 0/0 is NaN and 1e300 is far too large. The table that contains itself has to end at a
  // depth limit, not in endless recursion. 'YWJ' fails because padded Base64 comes in groups of
  // four characters.
  for (const Case& c : {
           Case{"MyGameAnalyticsMgr.GetInstance():GetRank()",
                "invalid arguments to method: MyGameAnalyticsMgr.GetRank"},
           Case{"MyGameAnalyticsMgr.GetInstance():GetRank(1, nil, 3)",
                "invalid arguments to method: MyGameAnalyticsMgr.GetRank"},
           Case{"MyGameAnalyticsMgr.GetInstance():GetRank(0/0)",
                "invalid arguments to method: MyGameAnalyticsMgr.GetRank"},
           Case{"MyGameAnalyticsMgr.GetInstance():GetRank(1e300)",
                "invalid arguments to method: MyGameAnalyticsMgr.GetRank"},
           Case{"MyGameAnalyticsMgr.GetInstance():SetRank(nil, '1')", "expected string"},
           Case{"MyGameAnalyticsMgr.GetInstance():Dot(3, {f = print})", "expected JSON value"},
           Case{"local t = {}; t.t = t; MyGameAnalyticsMgr.GetInstance():Dot(3, t)", "too deep"},
           Case{"MyGameAnalyticsMgr.AesKey = 'short'; MyGameAnalyticsMgr.GetInstance():Dot(3, {})",
                "AES key must be 16, 24 or 32 bytes"},
           Case{"MyGameAnalyticsMgr.Decrypt('not base64!', MyGameAnalyticsMgr.AesKey)",
                "not Base64"},
           Case{"MyGameAnalyticsMgr.DecodeBase64('utf-8', 'YWJ')", "not Base64"},
           Case{"MyGameAnalyticsMgr.EncodeBase64('klingon', 'abc')", "unknown text encoding"},
       }) {
    // AesKey is static and one case sets it to 'short'. Without this reset the Decrypt case after
    // it would run with that key and could fail for the wrong reason.
    MyGameAnalyticsMgr::AesKey = AppSettings::Current().Get(AppSettings::kAnalyticsAesKey);
    try {
      Run(lua, c.chunk);
      ADD_FAILURE() << "no error from " << c.chunk;
    } catch (const lua::LuaError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
          << c.chunk << ": " << e.what();
    }
  }
}

TEST_F(AnalyticsServiceTest, CipherStaticsFollowTheWireContract) {
  LuaManager* lua = StartedManager();
  auto r = Run(lua, R"(
    local M = MyGameAnalyticsMgr
    local sealed = M.UrlEncode(M.Encrypt("", M.AesKey))
    local round = M.Decrypt(M.Encrypt("成功 é", M.AesKey), M.AesKey)
    return #M.Encrypt("", M.AesKey), #sealed, M.UrlEncode("a+b/"), M.EncodeBase64("utf-8", "abc"),
           M.DecodeBase64("UTF8", "YWJj"), round, M.Encrypt("x", M.AesKey) == M.Encrypt("x", M.AesKey),
           M.DecodeBase64("ascii", M.EncodeBase64("utf-8", "成")), #M.Encrypt("0123456789abcdef", M.AesKey)
  )");
  ASSERT_TRUE(r);
  // Padding adds at least one byte, so even an empty text fills one block of 16 bytes, which is 24
  // characters of Base64. Escaping turns each character into three, hence 72. A text of exactly 16
  // bytes needs a second block: 32 bytes, 44 characters.
  EXPECT_EQ((*r)[0].Number(), 24);
  EXPECT_EQ((*r)[1].Number(), 72);
  EXPECT_EQ((*r)[2].String(), "%61%2b%62%2f");
  EXPECT_EQ((*r)[3].String(), "YWJj");
  EXPECT_EQ((*r)[4].String(), "abc");
  EXPECT_EQ((*r)[5].String(), "成功 é");
  // Equal text under an equal key gives equal output, so nothing random goes into the encryption.
  EXPECT_TRUE((*r)[6].Bool());
  EXPECT_EQ((*r)[7].String(), "5oiQ");  // bytes ASCII cannot read: the input comes back
  EXPECT_EQ((*r)[8].Number(), 44);      // 32 bytes of ciphertext
}

TEST_F(AnalyticsServiceTest, SealedPayloadsThatDoNotOpenAreRefused) {
  // Each value fails at a different step: a broken percent escape, Base64 of three bytes that
  // cannot be a whole cipher block, text that is not Base64, a proper seal around something that
  // is not JSON, and JSON that is not an object.
  for (const std::string& q :
       {std::string("%zz"), std::string("YWJj"), std::string("!!!!"),
        MyGameAnalyticsMgr::Seal("not json"), MyGameAnalyticsMgr::Seal("[1,2]")}) {
    long status = 0;
    bool done = false;
    engine::WebRequest::Get(Server().Url("/r?v=1&game_id=1003&q=" + q), 5,
                            [&](engine::WebRequest& r) {
                              status = r.Status();
                              done = true;
                            });
    ASSERT_TRUE(webtest::PumpUntil(engine, [&] { return done; }));
    EXPECT_EQ(status, 400) << q;
  }
  // A refused report must leave no trace: the service may store an event only after its payload
  // has opened and parsed.
  EXPECT_EQ(Fetch("/api/events").size(), 0u);
}

TEST_F(AnalyticsServiceTest, PayloadFieldsOfTheWrongTypeAnswer400) {
  // The two large topn values mark the limit: 1e30 fits no 64-bit integer and is refused, while
  // 99999999999 is beyond 32 bits but still a valid integer, so it is answered with 200.
  struct Case {
    const char* route;
    const char* payload;
    long status;
  } cases[] = {
      {"/gr", R"({"game_id": "1003", "topn": 5})", 400},
      {"/gr", R"({"game_id": 1003, "topn": "5"})", 400},
      {"/gr", R"({"game_id": 1003, "topn": 1e30})", 400},
      {"/gr", R"({"game_id": 1003, "topn": 99999999999})", 200},
      {"/ur", R"({"uid": "u", "score": 5, "ce": "1", "level": "1"})", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    long status = 0;
    bool done = false;
    engine::WebRequest::Get(
        Server().Url(std::string(c.route) + "?q=" + MyGameAnalyticsMgr::Seal(c.payload)), 5,
        [&](engine::WebRequest& r) {
          status = r.Status();
          done = true;
        });
    ASSERT_TRUE(webtest::PumpUntil(engine, [&] { return done; }));
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(AnalyticsServiceTest, FailedSubmissionLogsAWarningNotSuccess) {
  auto mgr = MyGameAnalyticsMgr::Create();
  // Port 1 on loopback normally has no listener, so the connection fails quickly and without
  // leaving the machine.
  mgr->setRankUrl = "http://127.0.0.1:1/ur?q=";
  mgr->SetRank("5", "1");
  // The wait has to come first. Before the request has ended, the success text would be absent
  // anyway and the check below would prove nothing.
  ASSERT_TRUE(webtest::PumpUntil(engine, [&] { return log->Contains("SetRank failed"); }));
  EXPECT_FALSE(log->Contains("成功"));
}

}  // namespace
}  // namespace vuz::analyticstest
