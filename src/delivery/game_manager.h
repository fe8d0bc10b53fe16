#pragma once
// The boot manager (registered as "GameManager", attached last by the start-up): when it wakes
// it shows the loading screen, copies the shipped content into the data directory when the
// installed copy is missing or older, loads the bundle manifest, starts the script runtime and
// calls "Game"."OnInitOK". It also holds the optional version check and update download.
#include <memory>
#include <string>

#include "app/loading_component.h"
#include "app/manager.h"
#include "delivery/download_ledger.h"
#include "delivery/local_date_time.h"
#include "delivery/noti_data.h"
#include "delivery/update_limits.h"
#include "engine/core/weak_ref.h"
#include "engine/routine/routine.h"
#include "engine/web/download.h"

namespace engine {
class SceneObject;
}

namespace vuz {

class GameManager : public Manager {
 public:
  static constexpr const char* kUnPackCode = "UnPackCode";
  // The package digest of the content last extracted (stored setting); a package whose digest
  // differs is extracted again, whatever the installed scripts' version.
  static constexpr const char* kContentDigest = "ContentDigest";
  // The installed content was changed in place (live reload): the next start installs the
  // package's content again.
  static void ForgetInstalledDigest();
  static constexpr double kVersionFallbackSeconds = 10;
  static constexpr double kVersionTimeoutSeconds = 10;
  // The shipped file list fetch of the update routine may not hang the boot either.
  static constexpr double kListTimeoutSeconds = 30;

  // Set once the game script has been started.
  static inline bool initialize = false;

  // The error (message, then traceback) of the game's scripts when they failed before the
  // game started: Main, Version, Logic/Game or Game.OnInitOK. Empty while none did.
  static const std::string& StartError() { return startError; }
  // Whether RetryStart can run the failed step again: the game script's start failed (not
  // Main or Version, whose fixed text only a new start reads).
  static bool CanRetryStart() { return !startError.empty() && retryable; }
  // A new start of the game (in the same process, as the tests boot it) begins without one.
  static void ForgetStartError() { startError.clear(); }
  // After the scripts were fixed in the running game (live reload): calls Game.OnInitOK
  // again. True when the game now runs.
  bool RetryStart();

  ~GameManager() override;

  void Awake() override { Init(); }
  void OnDestroy() override;

  void Init();
  LoadingComponent* GetLoading() const { return loadingComponent.Get(); }
  int GetGameVersion() const { return gameVersion; }
  const std::string& GetGameVersionName() const { return gameVersionName; }
  // 0 unless the data directory holds a completed installation; starts the script runtime.
  int GetVuzOzezVersion();
  void CheckExtractResource();
  void OnResourceInited();
  static int ConvertDateTimeInt(const LocalDateTime& time) { return time.UnixSeconds(); }
  bool CheckIsUnpacking() { return GetVuzOzezVersion() < gameVersion; }

  void ExcCheckVersion();
  void CheckVersion();
  void ExcOnResourceInited();

  engine::Routine OnExtractResource();
  engine::Routine OnUpdateResource();

  // Queues the download of `url` into `file`; it replaces `file` only with bytes whose MD5 is
  // `md5` (no check when empty).
  void BeginDownload(const std::string& url, const std::string& file, const std::string& md5 = {});
  // The same, with the checked file going to `target` (the staging folder) and these limits.
  void BeginDownload(const std::string& url, const std::string& file, const std::string& md5,
                     const std::string& target, const engine::DownloadOptions& options);
  bool IsDownOK(const std::string& file) const { return downloads->IsDone(file); }
  bool IsDownFailed(const std::string& file) const { return downloads->IsFailed(file); }
  // Any thread: records a finished or failed download; other notices are ignored.
  void OnThreadCompleted(const NotiData& data) { Record(*downloads, data); }
  void OnUpdateFailed(const std::string& file);
  void OnInitialize();

  void OnPoolGetElement(engine::SceneObject* obj);
  void OnPoolPushElement(engine::SceneObject* obj);

 protected:
  // By name through the engine's message sending, which scripts use: ExcCheckVersion,
  // CheckVersion, CheckIsUnpacking, ExcOnResourceInited, and the routine OnUpdateResource.
  bool ReceiveMessage(std::string_view name) override;
  engine::Routine MakeNamedRoutine(std::string_view name) override;

 public:
  engine::WeakRef<LoadingComponent> loadingComponent;
  int gameVersion = 3;
  std::string gameVersionName = "1.0.2";
  bool IsExcUnpacking = false;
  bool IsInitLua = false;
  // Local paths of finished downloads (downloadFiles), shared with the worker's callback.
  std::shared_ptr<DownloadLedger> downloads = std::make_shared<DownloadLedger>();
  // Bounds of the update download: the package's settings, taken when the manager wakes.
  UpdateLimits updateLimits;

 private:
  static void Record(DownloadLedger& ledger, const NotiData& data);
  static void FailStart(const std::string& error, bool canRetry);
  static inline std::string startError;
  static inline bool retryable = false;
  bool HasInstalledData() const;
  // Installed and completed, but from a package with other content than this one.
  bool InstalledFromOtherContent() const;
  void StartScripts();
  void OnVersionAnswer(bool failed, const std::string& text);
  // The version check's way on: at most once, whether the answer or the fallback comes first.
  void ProceedOnce();
  engine::Routine VersionFallback();
};

}  // namespace vuz
