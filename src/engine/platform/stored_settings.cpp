#include "engine/platform/stored_settings.h"

#include <limits>
#include <memory>
#include <mutex>

#include "engine/platform/application.h"
#include "engine/platform/prefs_store.h"

namespace engine {
namespace {

struct PrefsState {
  std::mutex mutex;
  std::unique_ptr<PrefsStore> store;
  std::string path;
};

// Never destroyed: a static destroyed at exit may still use the settings, and one made before
// the first use used to reach them after they were gone (finalizing freed statements). The
// file is closed at exit by ClosesAtExit; a use after that opens it again.
PrefsState& ThePrefs() {
  static PrefsState* s = new PrefsState;
  return *s;
}

struct ClosesAtExit {
  ~ClosesAtExit() { StoredSettings::Close(); }
};

// Callers hold the mutex.
void Replace(PrefsState& s, const std::string& path) {
  static ClosesAtExit closer;
  s.store.reset();  // closes the previous file before the next one opens
  s.path = path;
  s.store = PrefsStore::Open(path);
}

// Callers hold the mutex. The default store opens on first use, as after a restart.
PrefsStore& Store() {
  PrefsState& s = ThePrefs();
  if (!s.store) Replace(s, Application::PersistentDataPath() + "/settings.sqlite");
  return *s.store;
}

}  // namespace

void StoredSettings::Open(const std::string& path) {
  PrefsState& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  Replace(s, path);
}

void StoredSettings::Close() {
  PrefsState& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  s.store.reset();
  s.path.clear();
}

const std::string& StoredSettings::Path() {
  return ThePrefs().path;
}

int StoredSettings::GetInt(const std::string& key, int defaultValue) {
  std::lock_guard lock(ThePrefs().mutex);
  auto value = Store().Get(key);
  const auto* number = value ? std::get_if<std::int64_t>(&*value) : nullptr;
  if (!number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(*number);
}

void StoredSettings::SetInt(const std::string& key, int value) {
  std::lock_guard lock(ThePrefs().mutex);
  Store().Set(key, PrefsStore::Value(static_cast<std::int64_t>(value)));
}

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(ThePrefs().mutex);
  auto value = Store().Get(key);
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? *text : defaultValue;
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(ThePrefs().mutex);
  Store().Set(key, PrefsStore::Value(value));
}

bool StoredSettings::HasKey(const std::string& key) {
  std::lock_guard lock(ThePrefs().mutex);
  return Store().Has(key);
}

void StoredSettings::DeleteKey(const std::string& key) {
  std::lock_guard lock(ThePrefs().mutex);
  Store().Delete(key);
}

void StoredSettings::DeleteAll() {
  std::lock_guard lock(ThePrefs().mutex);
  Store().DeleteAll();
}

void StoredSettings::Save() {
  PrefsState& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  if (s.store) s.store->Checkpoint();
}

bool StoredSettings::InMemory() {
  std::lock_guard lock(ThePrefs().mutex);
  return Store().InMemory();
}

}  // namespace engine
