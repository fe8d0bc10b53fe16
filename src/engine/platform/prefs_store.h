#pragma once
// One open settings database: a SQLite connection with its prepared statements. Opening
// checks the file and replaces a damaged one; a store that cannot be placed on disk at all
// lives in memory for the run, so callers always have one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
 public:
  using Value = std::variant<std::int64_t, std::string>;

  static std::unique_ptr<PrefsStore> Open(const std::string& path);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::optional<Value> Get(const std::string& key);
  // Each write is its own transaction.
  void Set(const std::string& key, const Value& value);
  bool Has(const std::string& key);
  void Delete(const std::string& key);
  void DeleteAll();
  // Makes every write so far durable on disk.
  void Checkpoint();

  const std::string& Path() const { return path_; }
  bool InMemory() const { return inMemory_; }

 private:
  PrefsStore(std::string path, sqlite3* db, bool inMemory);
  bool Prepare();
  void RunWrite(sqlite3_stmt* statement, const char* what);
  void ReportWriteFailure(const char* what);

  std::string path_;
  sqlite3* db_ = nullptr;
  bool inMemory_ = false;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
