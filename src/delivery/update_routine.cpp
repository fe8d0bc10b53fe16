// The update download of GameManager: fetches the file list from the update server (and its
// signature when the package holds a key), downloads, one at a time through the file worker,
// every file whose digest differs into the staging folder, and switches the staged set into
// place in one journaled step. Everything a server sends is bounded by the update's limits.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/loading_component.h"
#include "app/noti_const.h"
#include "delivery/durable_file.h"
#include "delivery/file_list.h"
#include "delivery/game_manager.h"
#include "delivery/leftover_sweep.h"
#include "delivery/test_exit_point.h"
#include "delivery/thread_manager.h"
#include "delivery/update_switch.h"
#include "delivery/util.h"
#include "delivery/version_check.h"
#include "engine/crypto/ed25519_signature.h"
#include "engine/log/log.h"
#include "engine/web/web_request.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// "yyyymmddhhmmss" read as the host's date patterns do: year, minutes, day, 12-hour hour,
// minutes, seconds. Only a cache buster, never read back as a date.
std::string VersionToken(const LocalDateTime& t) {
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.minute, t.day, hour12,
                t.minute, t.second);
  return text;
}

// The time left of the update's deadline, in seconds (at least a millisecond).
double SecondsLeft(Clock::time_point deadline) {
  return std::max(0.001, std::chrono::duration<double>(deadline - Clock::now()).count());
}

}  // namespace

void GameManager::Record(DownloadLedger& ledger, const NotiData& data) {
  if (data.evName == NotiConst::UPDATE_DOWNLOAD)
    ledger.AddDone(data.evParam.ToString());
  else if (data.evName == ThreadManager::kDownloadFailed)
    ledger.AddFailed(data.evParam.ToString());
}

void GameManager::BeginDownload(const std::string& url, const std::string& file,
                                const std::string& md5) {
  BeginDownload(url, file, md5, file,
                GetThreadManager() ? GetThreadManager()->downloadOptions
                                   : ThreadManager::DefaultDownloadOptions());
}

void GameManager::BeginDownload(const std::string& url, const std::string& file,
                                const std::string& md5, const std::string& target,
                                const engine::DownloadOptions& options) {
  ThreadManager* worker = GetThreadManager();
  if (!worker) {
    engine::Log::Error("GameManager: no ThreadManager is registered; " + FileList::ForLog(url) +
                       " is not fetched");
    downloads->AddFailed(file);
    return;
  }
  ThreadEvent ev{
      NotiConst::UPDATE_DOWNLOAD,
      {url, file, md5, target, MessageBody::Of(options, [](const engine::DownloadOptions&) {
         return std::string("download limits");
       })}};
  worker->AddEvent(std::move(ev), [ledger = downloads](const NotiData& d) { Record(*ledger, d); });
}

void GameManager::OnUpdateFailed(const std::string& file) {
  if (LoadingComponent* loading = loadingComponent.Get())
    loading->SetProgress("Update failed" + (file.empty() ? std::string() : ": " + file));
  facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "更新失败!>" + file);
}

engine::Routine GameManager::OnUpdateResource() {
  if (!AppConst::UpdateMode) {
    OnResourceInited();
    co_return;
  }
  const UpdateLimits limits = updateLimits;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(limits.deadlineSeconds));
  const std::string dataPath = Util::DataPath();
  const std::string staging = UpdateSwitch::StagingDir(dataPath);
  const std::string url = VersionCheck::CleanUrl(AppConst::WebUrl);
  const std::string random = VersionToken(LocalDateTime::Now());
  const std::string listUrl = url + "files.txt?v=" + random;
  if (LoadingComponent* loading = loadingComponent.Get()) loading->SetProgress("Updating...");
  engine::Log::Warning("LoadUpdate---->>>" + listUrl);
  // What an earlier update of this run or an earlier run left.
  LeftoverSweep::Run(dataPath);

  if (!limits.publicKeyPem.empty()) {
    if (auto why = engine::Ed25519Signature::KeyProblem(limits.publicKeyPem)) {
      engine::Log::Error("update refused: the setting updatePublicKey is unusable: " + *why);
      OnUpdateFailed("files.txt.sig");
      co_return;
    }
  }

  engine::WebRequestOptions listOptions;
  listOptions.timeoutSeconds = std::min(kListTimeoutSeconds, SecondsLeft(deadline));
  listOptions.maxBytes = std::min(limits.maxListBytes, limits.maxBytes);
  auto www = engine::WebRequest::Get(listUrl, listOptions);
  co_await www->Wait();
  if (www->HasError()) {
    engine::Log::Error("update list " + FileList::ForLog(listUrl) + ": " + www->Error());
    OnUpdateFailed("");
    co_return;
  }
  const std::string filesText = www->Text();
  www.reset();
  TestExitPoint::Reached("list-fetched");
  int64_t received = static_cast<int64_t>(filesText.size());

  // Signed lists: nothing is downloaded before the list is known to be the key holder's.
  if (!limits.publicKeyPem.empty()) {
    const std::string sigUrl = url + "files.txt.sig?v=" + random;
    engine::WebRequestOptions sigOptions;
    sigOptions.timeoutSeconds = std::min(kListTimeoutSeconds, SecondsLeft(deadline));
    sigOptions.maxBytes = 1024;
    auto sig = engine::WebRequest::Get(sigUrl, sigOptions);
    co_await sig->Wait();
    std::string why;
    if (sig->HasError())
      why = "no signature at " + FileList::ForLog(sigUrl) + ": " + sig->Error();
    else if (!engine::Ed25519Signature::Verify(limits.publicKeyPem, filesText, sig->Text(), &why))
      why = "the signature " + FileList::ForLog(sigUrl) + " does not verify: " + why;
    if (!why.empty()) {
      engine::Log::Error("update refused: " + why);
      OnUpdateFailed("files.txt.sig");
      co_return;
    }
    engine::Log::Info("update list signature verified");
  }

  // Every line and every target is checked before the first download starts.
  std::vector<FileListEntry> files;
  std::vector<std::string> targets;
  std::string refused;
  try {
    std::error_code ec;
    fs::create_directories(dataPath, ec);
    files = FileList::Parse(filesText, FileList::Mode::Update,
                            static_cast<size_t>(std::max<int64_t>(limits.maxEntries, 0)));
    for (const FileListEntry& f : files) {
      refused = f.path;
      targets.push_back(FileList::TargetIn(dataPath, f.path));
    }
  } catch (const FileListError& e) {
    engine::Log::Error("update list " + FileList::ForLog(listUrl) + " refused: " + e.what());
    OnUpdateFailed(refused.empty() ? "files.txt" : refused);
    co_return;
  }

  // A line without a usable digest refuses its own file only; the others are still fetched,
  // and the update then ends as failed, naming it, with nothing switched.
  std::vector<std::string> unusable;
  std::vector<std::string> staged;
  UpdateSwitch::DiscardStaging(dataPath);
  auto fail = [&](const std::string& file) {
    UpdateSwitch::DiscardStaging(dataPath);
    OnUpdateFailed(file);
  };
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& localfile = targets[i];
    // The loading screen shows how far the update is, as it does for the extraction.
    if (LoadingComponent* loading = loadingComponent.Get()) {
      loading->SetProgress("Updating: " + std::to_string(i + 1) + "/" +
                           std::to_string(files.size()));
      loading->SetProgressImg(static_cast<float>(i + 1), static_cast<float>(files.size()));
    }
    if (!files[i].problem.empty()) {
      engine::Log::Error("update list " + FileList::ForLog(listUrl) + ": " + files[i].problem);
      unusable.push_back(localfile);
      continue;
    }
    const std::string fileUrl = url + files[i].path + "?v=" + random;
    std::error_code ec;
    // The installed file stays as it is until the switch.
    bool current = false;
    std::string failure;
    if (fs::exists(localfile, ec)) {
      try {
        current = Util::md5file(localfile) == files[i].md5;
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    if (!failure.empty()) {
      engine::Log::Error(failure);
      fail(localfile);
      co_return;
    }
    if (current) continue;

    const std::string stagedFile = staging + files[i].path;
    fs::create_directories(fs::path(stagedFile).parent_path(), ec);
    if (ec) {
      engine::Log::Error("cannot create the folder of " + FileList::ForLog(stagedFile) + ": " +
                         ec.message());
      fail(localfile);
      co_return;
    }
    if (received >= limits.maxBytes || Clock::now() >= deadline) {
      engine::Log::Error(
          received >= limits.maxBytes
              ? "update refused: more than " + std::to_string(limits.maxBytes) + " bytes in all"
              : "update refused: not done within " + std::to_string(limits.deadlineSeconds) + " s");
      fail(localfile);
      co_return;
    }
    engine::DownloadOptions options;
    if (ThreadManager* worker = GetThreadManager()) options = worker->downloadOptions;
    options.stallSeconds = std::min(
        options.stallSeconds > 0 ? options.stallSeconds : limits.idleSeconds, limits.idleSeconds);
    // The rest of the update's byte budget and of its time: a server that announces or sends
    // more, or drips, ends the update here.
    options.maxBytes = limits.maxBytes - received;
    options.timeoutSeconds = SecondsLeft(deadline);

    engine::Log::Info(FileList::ForLog(fileUrl));
    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "downloading>>" + fileUrl);
    downloads->Forget(localfile);
    BeginDownload(fileUrl, localfile, files[i].md5, stagedFile, options);
    // Ends: every download finishes, fails or times out, and the worker reports each way.
    while (!IsDownOK(localfile)) {
      if (IsDownFailed(localfile)) {
        if (Clock::now() >= deadline)
          engine::Log::Error("update refused: not done within " +
                             std::to_string(limits.deadlineSeconds) + " s");
        fail(localfile);
        co_return;
      }
      co_await engine::WaitForEndOfFrame();
    }
    received += static_cast<int64_t>(fs::file_size(stagedFile, ec));
    staged.push_back(files[i].path);
    TestExitPoint::Reached("downloaded:" + files[i].path);
  }

  if (!unusable.empty()) {
    UpdateSwitch::DiscardStaging(dataPath);
    for (const std::string& file : unusable) OnUpdateFailed(file);
    co_return;
  }

  // The new list goes with the files it names, in the same switch, last.
  std::string why;
  std::error_code ec;
  fs::create_directories(staging, ec);
  if (!ReplaceFileDurably(staging + "files.txt", filesText, &why) ||
      !UpdateSwitch::Commit(dataPath, staged, &why)) {
    engine::Log::Error("cannot switch the update into place: " + why);
    // Before the journal the old set is whole; after it the next start completes the switch.
    if (!fs::exists(UpdateSwitch::JournalPath(dataPath), ec))
      UpdateSwitch::DiscardStaging(dataPath);
    OnUpdateFailed(dataPath + "files.txt");
    co_return;
  }
  TestExitPoint::Reached("switched");
  co_await engine::WaitForEndOfFrame();
  facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "更新完成!!");
  OnResourceInited();
}

}  // namespace vuz
