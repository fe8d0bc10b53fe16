/*
 * Keeps the version endpoint in a function-local static, built on first use, and fills it and
 * WebUrl from the settings; before ApplySettings runs, VersionUrl returns an empty string.
 */
#include "app/app_const.h"

#include "app/app_settings.h"
#include "engine/platform/application.h"

namespace vuz {
namespace {
std::string& VersionUrlValue() {
  static std::string value;
  return value;
}
}  // namespace

const std::string& AppConst::VersionUrl() {
  return VersionUrlValue();
}

std::string AppConst::FrameworkRoot() {
  return engine::Application::DataPath() + "/" + AppName;
}

void AppConst::ApplySettings(const AppSettings& settings) {
  WebUrl = settings.Get(AppSettings::kWebUrl);
  VersionUrlValue() = settings.Get(AppSettings::kVersionUrl);
}

}  // namespace vuz
