#pragma once
// Points the application's persistent folder at a fresh temporary folder for the lifetime of
// this object, so nothing a test boots can see or change the user's installed game or settings.
#include "engine/platform/application.h"
#include "engine/platform/stored_settings.h"
#include "support/temp_dir.h"

namespace testsupport {

class PersistentFolder {
 public:
  PersistentFolder() : dir_("vuz-persistent"), saved_(engine::Application::Config()) {
    engine::ApplicationConfig c = saved_;
    c.persistentDataPath = dir_.path();
    engine::Application::Configure(c);
    // A store left open by an earlier test would still point at its folder.
    engine::StoredSettings::Close();
  }
  ~PersistentFolder() {
    engine::StoredSettings::Close();
    engine::Application::Configure(saved_);
  }
  PersistentFolder(const PersistentFolder&) = delete;
  PersistentFolder& operator=(const PersistentFolder&) = delete;

  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  engine::ApplicationConfig saved_;
};

}  // namespace testsupport
