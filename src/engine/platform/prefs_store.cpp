#include "engine/platform/prefs_store.h"

#include <sqlite3.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/platform/store_file.h"

namespace engine {
namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// Runs a statement that yields rows of one text column; false on an SQLite failure.
bool QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows, int column = 0) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

bool QueryInt(sqlite3* db, const char* sql, int& value) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  bool ok = sqlite3_step(statement) == SQLITE_ROW;
  if (ok) value = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  return ok;
}

// Empty when the database is sound and holds our schema (creating it in an empty file);
// otherwise why it is not.
std::string CheckOrCreate(sqlite3* db) {
  std::vector<std::string> integrity;
  // The quick check reads every page and its cells (what damage by truncation or overwriting
  // breaks) without cross-checking the index against the table, which the full check spends
  // most of its time on.
  if (!QueryTexts(db, "PRAGMA quick_check", integrity)) return sqlite3_errmsg(db);
  if (integrity.empty() || integrity.front() != "ok") {
    return "integrity check failed: " +
           (integrity.empty() ? std::string("no answer") : integrity.front());
  }
  std::vector<std::string> tables;
  int version = 0;
  if (!QueryTexts(db, "SELECT name FROM sqlite_master", tables) ||
      !QueryInt(db, "PRAGMA user_version", version)) {
    return sqlite3_errmsg(db);
  }
  if (tables.empty() && version == 0) {
    char* message = nullptr;
    if (sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &message) != SQLITE_OK) {
      std::string reason = message ? message : sqlite3_errmsg(db);
      sqlite3_free(message);
      return "cannot create the settings table: " + reason;
    }
    return "";
  }
  std::vector<std::string> columns;
  if (!QueryTexts(db, "PRAGMA table_info(prefs)", columns, 1)) return sqlite3_errmsg(db);
  if (version != kSchemaVersion || columns != std::vector<std::string>{"key", "value"}) {
    return "unexpected schema (version " + std::to_string(version) + ")";
  }
  return "";
}

void Tune(sqlite3* db) {
  sqlite3_busy_timeout(db, 2000);
  if (sqlite3_db_readonly(db, "main") == 1) return;
  // WAL with normal syncing: each write commits on its own and survives a crash of the
  // process; a checkpoint (Save) makes it survive a power loss too.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr,
               nullptr);
}

struct Attempt {
  sqlite3* db = nullptr;
  std::string failure;
  bool opened = false;  // SQLite could open the file; `failure` then says it is damaged
};

Attempt TryOpen(const std::string& path) {
  Attempt attempt;
  if (!StoreFile::MakeParentFolders(path, attempt.failure)) return attempt;
  int rc = sqlite3_open_v2(path.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    attempt.failure = attempt.db ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(rc);
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    return attempt;
  }
  attempt.opened = true;
  attempt.failure = CheckOrCreate(attempt.db);
  if (!attempt.failure.empty()) {
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    return attempt;
  }
  Tune(attempt.db);
  if (sqlite3_db_readonly(attempt.db, "main") == 1) {
    Log::Error("StoredSettings: " + path + " is read-only; settings changes will not be kept");
  }
  return attempt;
}

sqlite3* OpenInMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK ||
      !CheckOrCreate(db).empty()) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
  Attempt attempt = TryOpen(path);
  // Something in the way that SQLite cannot use is replaced as well, but only ever kept aside.
  if (!attempt.db && (attempt.opened || StoreFile::Exists(path))) {
    std::string moveError;
    std::string aside = StoreFile::MoveAside(path, moveError);
    if (aside.empty()) {
      Log::Error("StoredSettings: cannot use " + path + " (" + attempt.failure +
                 ") and cannot move it aside (" + moveError + ")");
    } else {
      Log::Error("StoredSettings: damaged settings store " + path + " (" + attempt.failure +
                 "), moved aside to " + aside + "; starting a fresh one");
      attempt = TryOpen(path);
    }
  }
  if (attempt.db) {
    std::unique_ptr<PrefsStore> store(new PrefsStore(path, attempt.db, false));
    if (store->Prepare()) return store;
    Log::Error("StoredSettings: cannot prepare " + path + ": " + sqlite3_errmsg(attempt.db));
  } else if (!attempt.failure.empty()) {
    Log::Error("StoredSettings: cannot open " + path + ": " + attempt.failure);
  }
  Log::Error("StoredSettings: settings are kept in memory for this run only");
  std::unique_ptr<PrefsStore> store(new PrefsStore(path, OpenInMemory(), true));
  store->Prepare();
  return store;
}

PrefsStore::PrefsStore(std::string path, sqlite3* db, bool inMemory)
    : path_(std::move(path)), db_(db), inMemory_(inMemory) {}

PrefsStore::~PrefsStore() {
  for (sqlite3_stmt* statement : {get_, set_, delete_, deleteAll_}) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

bool PrefsStore::Prepare() {
  if (!db_) return false;
  return sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &get_, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)", -1,
                            &set_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &deleteAll_, nullptr) == SQLITE_OK;
}

std::optional<PrefsStore::Value> PrefsStore::Get(const std::string& key) {
  if (!get_) return std::nullopt;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Value> value;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
      value = Value(static_cast<std::int64_t>(sqlite3_column_int64(get_, 0)));
    } else if (sqlite3_column_type(get_, 0) == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
      value = Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0))));
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("StoredSettings: cannot read " + path_ + ": " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return value;
}

void PrefsStore::Set(const std::string& key, const Value& value) {
  if (!set_) return;
  // Rewriting what is stored would still cost a commit and its sync, at every boot for some.
  if (Get(key) == value) return;
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(set_, 2, *number);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(set_, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  RunWrite(set_, "write");
}

bool PrefsStore::Has(const std::string& key) {
  return Get(key).has_value();
}

void PrefsStore::Delete(const std::string& key) {
  if (!delete_) return;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  RunWrite(delete_, "delete from");
}

void PrefsStore::DeleteAll() {
  if (deleteAll_) RunWrite(deleteAll_, "clear");
}

void PrefsStore::Checkpoint() {
  if (!db_ || inMemory_) return;
  // Outside WAL mode every commit is durable already and this does nothing.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) !=
      SQLITE_OK) {
    ReportWriteFailure("save");
  }
}

void PrefsStore::RunWrite(sqlite3_stmt* statement, const char* what) {
  if (sqlite3_step(statement) != SQLITE_DONE) ReportWriteFailure(what);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

void PrefsStore::ReportWriteFailure(const char* what) {
  // The reason only: stored values may hold ids and never reach the log.
  Log::Error(std::string("StoredSettings: cannot ") + what + " " + path_ + ": " +
             sqlite3_errmsg(db_));
}

}  // namespace engine
