#pragma once
// Stored settings: integers and texts by key in one SQLite file, surviving restarts.
// A file that cannot be opened or is damaged is logged, kept aside under a new name and
// replaced by a fresh one, so the game starts.
#include <string>

namespace engine {

class StoredSettings {
 public:
  // Opens (or creates) the store at `path`; until then the default store is
  // Application::PersistentDataPath() + "/settings.sqlite".
  static void Open(const std::string& path);
  static void Close();               // the next use opens the default store again
  static const std::string& Path();  // of the open store; empty when none is open

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every write commits on its own; Save makes them durable against a power loss.
  static void Save();
  // True when the store could not be placed on disk and lasts only for this run.
  static bool InMemory();
};

}  // namespace engine
