/*
 * Keeps opened event envelopes and scores in two SQLite tables and renders them back as JSON text
 * for listings, a leaderboard and summary figures. Adds and queries share one connection and take
 * the same mutex, so a report is written whole before the next reader looks. Open must succeed
 * before anything else is called, since it sets the connection and creates the tables. Inside each
 * call the lock is taken before the statement is prepared, so the statement is finalized before
 * the lock is released.
 */
#include "analytics_store.h"

#include <ctime>
#include <iostream>

#include <nlohmann/json.hpp>

namespace devserver {
namespace {

// Owns one prepared statement for the length of a scope. Pass it by reference only: a copy would
// finalize the same handle twice. If preparing fails, `s` stays null, which sqlite3_finalize
// accepts.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  // Parameters count from 1, while Column counts from 0. SQLITE_TRANSIENT makes SQLite take its
  // own copy, so `v` may be gone by the time the statement steps.
  void Text(int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
  }
  // SQL NULL comes back as a null pointer and is turned into an empty string, because a
  // std::string cannot be built from null.
  std::string Column(int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
};

}  // namespace

AnalyticsStore::~AnalyticsStore() {
  // sqlite3_open normally yields a handle even when it fails, so this also releases the one left
  // by a failed Open.
  if (db_) sqlite3_close(db_);
}

bool AnalyticsStore::Open(const std::string& path, std::string* error) {
  // The handle is kept on failure because sqlite3_errmsg reads the reason from it.
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    *error = "cannot open the analytics store " + path + ": " + sqlite3_errmsg(db_);
    return false;
  }
  // IF NOT EXISTS lets a store file from an earlier run be opened again with its rows kept.
  Exec(
      "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, received INTEGER, "
      "type INTEGER, envelope TEXT)");
  Exec(
      "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, received INTEGER, uid TEXT, "
      "score TEXT, level TEXT)");
  return true;
}

// Runs SQL that returns no rows. A failure goes to the log and not to the caller. The message is
// allocated by SQLite, hence sqlite3_free.
void AnalyticsStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::cerr << "analytics store: " << (message ? message : "error") << '\n';
    sqlite3_free(message);
  }
}

void AnalyticsStore::AddEvent(long long type, const std::string& envelope) {
  std::lock_guard lock(mutex_);
  Statement st(db_, "INSERT INTO events (received, type, envelope) VALUES (?, ?, ?)");
  sqlite3_bind_int64(st.s, 1, std::time(nullptr));
  sqlite3_bind_int64(st.s, 2, type);
  st.Text(3, envelope);
  // An INSERT gives no rows, so success is SQLITE_DONE and not SQLITE_ROW. The error text belongs
  // to the shared connection, so it is read while the mutex is still held.
  if (sqlite3_step(st.s) != SQLITE_DONE)
    std::cerr << "analytics store: " << sqlite3_errmsg(db_) << '\n';
}

void AnalyticsStore::AddScore(const std::string& uid, const std::string& score,
                              const std::string& level) {
  std::lock_guard lock(mutex_);
  Statement st(db_, "INSERT INTO scores (received, uid, score, level) VALUES (?, ?, ?, ?)");
  sqlite3_bind_int64(st.s, 1, std::time(nullptr));
  st.Text(2, uid);
  st.Text(3, score);
  st.Text(4, level);
  if (sqlite3_step(st.s) != SQLITE_DONE)
    std::cerr << "analytics store: " << sqlite3_errmsg(db_) << '\n';
}

std::string AnalyticsStore::EventsJson(const EventFilter& f) {
  std::lock_guard lock(mutex_);
  // Numbered parameters let each value be bound once though it is used twice; 0 or an empty text
  // switches its condition off. `before` pages by id, so new events do not shift older pages: with
  // ids 1 to 450 and a limit of 200, the first page is 450 to 251, and before = 251 gives 250 to
  // 51.
  Statement st(db_,
               "SELECT id, received, envelope FROM events WHERE (?1 = 0 OR type = ?1) "
               "AND (?2 = '' OR json_extract(envelope, '$._param.event') = ?2) "
               "AND (?3 = '' OR json_extract(envelope, '$._user.uid') = ?3) "
               "AND (?4 = 0 OR id < ?4) ORDER BY id DESC LIMIT ?5");
  sqlite3_bind_int64(st.s, 1, f.type);
  st.Text(2, f.name);
  st.Text(3, f.player);
  sqlite3_bind_int64(st.s, 4, f.before);
  sqlite3_bind_int(st.s, 5, f.limit);
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  while (sqlite3_step(st.s) == SQLITE_ROW) {
    nlohmann::ordered_json row;
    row["id"] = sqlite3_column_int64(st.s, 0);
    row["received"] = sqlite3_column_int64(st.s, 1);
    row["envelope"] = nlohmann::ordered_json::parse(st.Column(2), nullptr, false);
    out.push_back(std::move(row));
  }
  // The replace handler puts a substitute character where a text is not valid UTF-8; the default
  // handler would throw and lose the whole listing.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AnalyticsStore::LeaderboardJson(int limit) {
  std::lock_guard lock(mutex_);
  // The best score of each player; scores are texts, compared as numbers.
  Statement st(db_,
               "SELECT uid, score, level FROM scores s WHERE id = (SELECT id FROM scores t "
               "WHERE t.uid = s.uid ORDER BY CAST(t.score AS REAL) DESC, t.id DESC LIMIT 1) "
               "ORDER BY CAST(score AS REAL) DESC, id ASC LIMIT ?");
  // Within one player an equal best score goes to the later row; between players the earlier row
  // ranks higher. The casts matter because as text "90" would sort above "100".
  sqlite3_bind_int(st.s, 1, limit);
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  int rank = 0;
  while (sqlite3_step(st.s) == SQLITE_ROW) {
    nlohmann::ordered_json row;
    // Ranks follow the row order, so tied players still get different numbers.
    row["rank"] = ++rank;
    row["uid"] = st.Column(0);
    row["score"] = st.Column(1);
    row["level"] = st.Column(2);
    out.push_back(std::move(row));
  }
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AnalyticsStore::StatsJson() {
  // Held across all the queries below, so the figures describe one state of the store. The mutex
  // is not recursive: calling another public method from here would deadlock.
  std::lock_guard lock(mutex_);
  using Json = nlohmann::ordered_json;
  Json out;
  // Runs one query and hands each row to `take`; the statement is finalized before the next query
  // starts.
  auto rows = [&](const char* sql, auto&& take) {
    Statement st(db_, sql);
    while (sqlite3_step(st.s) == SQLITE_ROW) take(st);
  };
  auto one = [&](const char* sql) {
    long long n = 0;
    rows(sql, [&](Statement& st) { n = sqlite3_column_int64(st.s, 0); });
    return n;
  };
  out["events"] = one("SELECT COUNT(*) FROM events");
  // Counts players with at least one score; those who only sent events are not in it.
  out["players"] = one("SELECT COUNT(DISTINCT uid) FROM scores");
  out["perMinute"] = Json::array();
  // Integer division groups by minute: 125 / 60 and 179 / 60 are both 2. The hour is counted back
  // from the newest event and not from now, so an idle server keeps showing its last activity.
  // With no events MAX is NULL, no row matches and the array stays empty.
  rows(
      "SELECT received / 60, type, COUNT(*) FROM events WHERE received >= "
      "(SELECT MAX(received) FROM events) - 3600 GROUP BY 1, 2 ORDER BY 1, 2",
      [&](Statement& st) {
        out["perMinute"].push_back({{"minute", sqlite3_column_int64(st.s, 0)},
                                    {"type", sqlite3_column_int64(st.s, 1)},
                                    {"count", sqlite3_column_int64(st.s, 2)}});
      });
  out["scores"] = Json::array();
  // The inner query picks the newest 500, the outer one turns them oldest first for a chart that
  // runs left to right.
  rows(
      "SELECT received, uid, score, level FROM (SELECT * FROM scores ORDER BY id DESC LIMIT "
      "500) ORDER BY id",
      [&](Statement& st) {
        out["scores"].push_back({{"received", sqlite3_column_int64(st.s, 0)},
                                 {"uid", st.Column(1)},
                                 {"score", st.Column(2)},
                                 {"level", st.Column(3)}});
      });
  out["names"] = Json::array();
  // Events without the field are gathered under an empty name. Equal counts are ordered by name,
  // so the order is stable between refreshes.
  rows(
      "SELECT COALESCE(json_extract(envelope, '$._param.event'), ''), COUNT(*) FROM events "
      "GROUP BY 1 ORDER BY 2 DESC, 1 LIMIT 50",
      [&](Statement& st) {
        out["names"].push_back({{"name", st.Column(0)}, {"count", sqlite3_column_int64(st.s, 1)}});
      });
  out["byPlayer"] = Json::array();
  rows(
      "SELECT COALESCE(json_extract(envelope, '$._user.uid'), ''), COUNT(*) FROM events "
      "GROUP BY 1 ORDER BY 2 DESC, 1 LIMIT 20",
      [&](Statement& st) {
        out["byPlayer"].push_back(
            {{"uid", st.Column(0)}, {"count", sqlite3_column_int64(st.s, 1)}});
      });
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace devserver
