/*
 * Carries the game from wake-up to running scripts. Init shows the loading screen, sweeps the data
 * directory and lets CheckExtractResource choose between extracting the package and using the
 * installed copy. OnResourceInited then loads the bundles, and its callback reaches OnInitialize,
 * which runs the game script. The stored unpack flag links one start to the next: it is set once
 * the bundles have loaded, and GetVuzOzezVersion runs installed scripts only while it is 1.
 * Scripts may destroy this manager, which is why weak references to it are held across script
 * calls.
 */
#include "delivery/game_manager.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/defult_object_manager.h"
#include "app/loading_component.h"
#include "app/manager_name.h"
#include "app/noti_const.h"
#include "delivery/leftover_sweep.h"
#include "delivery/resource_manager.h"
#include "delivery/thread_manager.h"
#include "delivery/util.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/platform/stored_settings.h"
#include "engine/profile/trace_recorder.h"
#include "lua/lua_error.h"
#include "net/network_manager.h"
#include "scripting/lua_manager.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

LuaManager& Scripts(GameManager& gm) {
  LuaManager* lua = gm.GetLuaManager();
  if (!lua) throw std::runtime_error("GameManager: no LuaManager is registered");
  return *lua;
}

}  // namespace

GameManager::~GameManager() = default;

void GameManager::Init() {
  // The error is static and outlives the manager that recorded it, so a new boot has to clear it.
  startError.clear();
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  engine::Application::SetTargetFrameRate(AppConst::GameFrameRate);
  DefultObjectManager* registry = DefultObjectManager::getInstance();
  engine::SceneObject* root = registry ? registry->LoadingRoot.Get() : nullptr;
  loadingComponent = root ? root->GetComponent<LoadingComponent>() : nullptr;
  if (LoadingComponent* loading = loadingComponent.Get())
    loading->PlayAnimation();
  else
    engine::Log::Warning("GameManager: the scene has no loading screen");
  GetGameObject().DontDestroyOnLoad();
  updateLimits = UpdateLimits::Current();
  // Before anything reads the data folder: an interrupted update switch is completed and what
  // interrupted work left is removed. Content that cannot be trusted is installed again.
  if (LeftoverSweep::Run(Util::DataPath()).damaged) engine::StoredSettings::SetInt(kUnPackCode, 0);
  // Has to follow the sweep: a flag reset to 0 makes GetVuzOzezVersion answer 0, which is below
  // the default `gameVersion` of 3, so extraction starts.
  CheckExtractResource();
}

// Looks only at whether the folders and the list exist, not at what they hold. The error_code
// overloads turn a failed lookup into false instead of an exception.
bool GameManager::HasInstalledData() const {
  const std::string dataPath = Util::DataPath();
  std::error_code ec;
  return fs::is_directory(dataPath, ec) && fs::is_directory(dataPath + "lua/", ec) &&
         fs::exists(dataPath + "files.txt", ec);
}

bool GameManager::InstalledFromOtherContent() const {
  const std::string& shipped = engine::Application::Config().contentDigest;
  return !shipped.empty() && HasInstalledData() &&
         engine::StoredSettings::GetInt(kUnPackCode, 0) == 1 &&
         engine::StoredSettings::GetString(kContentDigest) != shipped;
}

// Works through InstalledFromOtherContent, which compares digests only when the package carries
// one.
void GameManager::ForgetInstalledDigest() {
  engine::StoredSettings::DeleteKey(kContentDigest);
}

void GameManager::StartScripts() {
  if (IsInitLua) return;
  engine::WeakRef<GameManager> self(this);
  Scripts(*this).InitStart();
  // InitStart runs scripts, so the member is written only if the manager survived. When InitStart
  // throws, the flag stays false and OnInitialize records the failure as one that cannot be
  // retried.
  if (self.Get()) IsInitLua = true;
}

int GameManager::GetVuzOzezVersion() {
  // Tested before StartScripts, so the scripts of an unfinished installation are not run just to
  // ask their version.
  if (!HasInstalledData() || engine::StoredSettings::GetInt(kUnPackCode, 0) != 1) return 0;
  engine::WeakRef<GameManager> self(this);
  StartScripts();
  if (!self.Get()) return 0;
  Scripts(*this).DoFile("Version");
  lua::LuaResults results = Util::CallMethod("Version", "GetVersion");
  // A broken version script must not brick the game: no answer counts as version 0.
  if (!results || results->empty()) {
    engine::Log::Warning(
        "Version.GetVersion returned no value; the installed content counts as version 0");
    return 0;
  }
  std::optional<int64_t> version = results->front().Int64();
  // The range is checked before the cast: 4294967299 could otherwise narrow to 3 and pass for a
  // current installation.
  if (!version || *version < 1 || *version > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(*version);
}

void GameManager::CheckExtractResource() {
  // Checked before the version query: that would start the installed scripts, and this start
  // must already run the package's.
  if (InstalledFromOtherContent()) {
    engine::Log::Info("the package's content differs from the installed copy: installing it again");
    StartRoutine(OnExtractResource(), "OnExtractResource");
    return;
  }
  engine::WeakRef<GameManager> self(this);
  bool current = false;
  try {
    current = HasInstalledData() && GetVuzOzezVersion() >= gameVersion;
  } catch (const lua::LuaError& e) {
    // Main or Version failed: the boot stops here, on the loading screen.
    FailStart(e.what(), false);
    return;
  }
  if (!self.Get()) return;  // the version script destroyed this manager
  // With `gameVersion` at 3, an installed version 3 or 4 goes straight to the bundles, while 2, or
  // 0 for no usable answer, is extracted again.
  if (current) {
    OnResourceInited();
    return;
  }
  StartRoutine(OnExtractResource(), "OnExtractResource");
}

void GameManager::OnResourceInited() {
  StopAllRoutines();
  ResourceManager* resources = GetResManager();
  if (!resources) {
    engine::Log::Error("GameManager: no ResourceManager is registered; the boot stops");
    return;
  }
  engine::WeakRef<GameManager> self(this);
  engine::TraceRecorder::BeginSpan("bundles");
  // The callback holds a weak reference because the manager may be gone when it runs. The span is
  // closed in either case; only OnInitialize is skipped.
  resources->Initialize(AppConst::AssetDir, [self] {
    engine::TraceRecorder::EndSpan("bundles");
    engine::Log::Info("Initialize OK!!!");
    if (GameManager* gm = self.Get()) gm->OnInitialize();
  });
}

bool GameManager::ReceiveMessage(std::string_view name) {
  if (name == "ExcCheckVersion") {
    ExcCheckVersion();
  } else if (name == "CheckVersion") {
    CheckVersion();
  } else if (name == "CheckIsUnpacking") {
    // The answer is dropped, as the message reports only that it was handled. Asking can still
    // start the script runtime.
    CheckIsUnpacking();
  } else if (name == "ExcOnResourceInited") {
    ExcOnResourceInited();
  } else {
    return Manager::ReceiveMessage(name);
  }
  return true;
}

engine::Routine GameManager::MakeNamedRoutine(std::string_view name) {
  if (name == "OnUpdateResource") return OnUpdateResource();
  return Manager::MakeNamedRoutine(name);
}

void GameManager::ExcOnResourceInited() {
  IsExcUnpacking = true;
  OnResourceInited();
}

void GameManager::OnInitialize() {
  // Set before the scripts run, so a script error further down does not mark the installation as
  // incomplete.
  engine::StoredSettings::SetInt(kUnPackCode, 1);
  if (LoadingComponent* loading = loadingComponent.Get()) loading->StopAllRoutines();
  // The scripts may destroy this manager at any point. Their error stops the boot here and
  // is logged as theirs, with its traceback.
  engine::WeakRef<GameManager> self(this);
  try {
    {
      // The inner block ends this span before the "Game.OnInitOK" span begins.
      engine::TraceSpan span("lua state");
      StartScripts();
      if (!self.Get()) return;
      Scripts(*this).DoFile("Logic/Game");
    }
    if (!self.Get()) return;
    engine::TraceSpan span("Game.OnInitOK");
    Util::CallMethod("Game", "OnInitOK");
    // The end of the boot, for the boot benchmark and anyone reading a log.
    engine::Log::Info("boot: the game's start returned");
  } catch (const lua::LuaError& e) {
    // Main failed (the runtime did not start) or the game script did.
    FailStart(e.what(), self.Get() && IsInitLua);
    return;
  }
  if (GameManager* gm = self.Get()) gm->initialize = true;
}

// Touches only static members, so it can be called after a script has destroyed the manager. A
// retry is allowed when the runtime started and a later step failed, not when Main or Version did.
void GameManager::FailStart(const std::string& error, bool canRetry) {
  engine::Log::Error(error);
  startError = error;
  retryable = canRetry;
}

// With nothing to retry it reports whether the game already runs. Only OnInitOK is called again;
// "Logic/Game" is not loaded a second time here, so its fixed code must already be in the runtime.
bool GameManager::RetryStart() {
  if (!CanRetryStart()) return initialize;
  startError.clear();
  engine::WeakRef<GameManager> self(this);
  try {
    Util::CallMethod("Game", "OnInitOK");
  } catch (const lua::LuaError& e) {
    FailStart(e.what(), true);
    return false;
  }
  if (self.Get()) initialize = true;
  return true;
}

void GameManager::OnPoolGetElement(engine::SceneObject* obj) {
  engine::Log::Info("OnPoolGetElement--->>>" + (obj ? obj->Name() : std::string("null")));
}

void GameManager::OnPoolPushElement(engine::SceneObject* obj) {
  engine::Log::Info("OnPoolPushElement--->>>" + (obj ? obj->Name() : std::string("null")));
}

void GameManager::OnDestroy() {
  AppFacade& f = facade();
  try {
    // The network is unloaded while the script runtime is still open. Either manager may be
    // absent, and an exception ends as a log line so that destruction goes on.
    if (auto* net = f.GetManager<NetworkManager>(ManagerName::Network)) net->Unload();
    if (auto* lua = f.GetManager<LuaManager>(ManagerName::Lua)) lua->Close();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameManager: shutting down the managers failed: ") + e.what());
  }
  engine::Log::Info("~GameManager was destroyed");
}

VUZ_REGISTER_COMPONENT(GameManager, Manager) {}

}  // namespace vuz
