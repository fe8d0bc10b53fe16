// The version check of GameManager: one request to the version service, and a fallback that
// lets the boot go on after 10 seconds of game time whatever the answer.
#include "app/app_const.h"
#include "app/app_settings.h"
#include "app/loading_component.h"
#include "delivery/game_manager.h"
#include "delivery/version_check.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/web/web_request.h"

namespace vuz {

// Starts the request and the timer side by side. Both may end in ProceedOnce, and the timer also
// covers the paths on which the request brings no decision.
void GameManager::ExcCheckVersion() {
  CheckVersion();
  StartRoutine(VersionFallback(), "VersionFallback");
}

engine::Routine GameManager::VersionFallback() {
  co_await engine::WaitForSeconds(kVersionFallbackSeconds);
  ProceedOnce();
}

// The answer and the fallback can both arrive here. The flag is set before OnResourceInited runs,
// so a call made during or after that step returns at once.
void GameManager::ProceedOnce() {
  if (IsExcUnpacking) return;
  IsExcUnpacking = true;
  OnResourceInited();
}

void GameManager::CheckVersion() {
  if (LoadingComponent* loading = loadingComponent.Get()) loading->SetProgress("Check Version...");
  // A request that cannot even be made leaves the boot to the fallback.
  try {
    VersionRequest r;
    r.endpoint = AppConst::VersionUrl();
    r.versionCode = GetVuzOzezVersion();
    // An installed version of 0 means there is none to report, so the shipped game version is sent
    // instead.
    if (r.versionCode == 0) r.versionCode = gameVersion;
    r.android = engine::Application::Platform() == engine::RuntimePlatform::Android;
    const AppSettings& settings = AppSettings::Current();
    r.apiKey = settings.Get(AppSettings::kVersionApiKey);
    r.clientId = settings.Get(AppSettings::kVersionClientId);
    r.time = settings.Get(AppSettings::kVersionTime);
    // The answer may come after the manager is destroyed, so the callback holds a weak reference
    // and drops the answer when the manager is gone.
    engine::WeakRef<GameManager> self(this);
    engine::WebRequest::Get(VersionCheck::RequestUrl(r), kVersionTimeoutSeconds,
                            [self](engine::WebRequest& req) {
                              if (GameManager* gm = self.Get())
                                gm->OnVersionAnswer(req.HasError(), req.Text());
                            });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("version check: the request was not sent: ") + e.what());
  }
}

// A failed request or a status other than 200 continues the boot at once, without waiting for the
// timer.
void GameManager::OnVersionAnswer(bool failed, const std::string& text) {
  if (failed) {
    engine::Log::Warning("version check: no answer from the version service");
    ProceedOnce();
    return;
  }
  VersionAnswer answer;
  try {
    answer = VersionCheck::ParseAnswer(text);
  } catch (const VersionCheckError& e) {
    engine::Log::Error(std::string("version check: ") + e.what());
    // An unreadable answer does not continue the boot here; VersionFallback does so when its wait
    // ends.
    return;
  }
  engine::Log::Info(answer.message);
  if (answer.status != VersionCheck::kStatusOk) {
    ProceedOnce();
    return;
  }
  switch (answer.updateType) {
    case VersionCheck::kGoOn:
    case VersionCheck::kGoOnToo:
      ProceedOnce();
      break;
    case VersionCheck::kNewBuild:
      // The address is optional, so a new build without one opens nothing. This case, like an
      // unknown update type, leaves the boot to VersionFallback.
      if (answer.updateUrl) engine::Application::OpenURL(VersionCheck::CleanUrl(*answer.updateUrl));
      break;
    default:
      break;
  }
}

}  // namespace vuz
