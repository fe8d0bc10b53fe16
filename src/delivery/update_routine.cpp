// The update download of GameManager: fetches the file list from the update server and
// downloads, one at a time through the file worker, every file whose digest differs.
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
#include "delivery/thread_manager.h"
#include "delivery/util.h"
#include "delivery/version_check.h"
#include "engine/log/log.h"
#include "engine/web/web_request.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

// "yyyymmddhhmmss" read as the host's date patterns do: year, minutes, day, 12-hour hour,
// minutes, seconds. Only a cache buster, never read back as a date.
std::string VersionToken(const LocalDateTime& t) {
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.minute, t.day, hour12,
                t.minute, t.second);
  return text;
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
  ThreadManager* worker = GetThreadManager();
  if (!worker) {
    engine::Log::Error("GameManager: no ThreadManager is registered; " + url + " is not fetched");
    downloads->AddFailed(file);
    return;
  }
  ThreadEvent ev{NotiConst::UPDATE_DOWNLOAD, {url, file, md5}};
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
  const std::string dataPath = Util::DataPath();
  const std::string url = VersionCheck::CleanUrl(AppConst::WebUrl);
  const std::string random = VersionToken(LocalDateTime::Now());
  const std::string listUrl = url + "files.txt?v=" + random;
  if (LoadingComponent* loading = loadingComponent.Get()) loading->SetProgress("Updating...");
  engine::Log::Warning("LoadUpdate---->>>" + listUrl);

  auto www = engine::WebRequest::Get(listUrl, kListTimeoutSeconds);
  co_await www->Wait();
  if (www->HasError()) {
    engine::Log::Error("update list " + listUrl + ": " + www->Error());
    OnUpdateFailed("");
    co_return;
  }
  const std::string filesText = www->Text();
  www.reset();

  // Every line and every target is checked before the first download starts.
  std::vector<FileListEntry> files;
  std::vector<std::string> targets;
  std::string refused;
  try {
    std::error_code ec;
    fs::create_directories(dataPath, ec);
    files = FileList::Parse(filesText, FileList::Mode::Update);
    for (const FileListEntry& f : files) {
      refused = f.path;
      targets.push_back(FileList::TargetIn(dataPath, f.path));
    }
  } catch (const FileListError& e) {
    engine::Log::Error("update list " + listUrl + " refused: " + e.what());
    OnUpdateFailed(refused.empty() ? "files.txt" : refused);
    co_return;
  }

  // A line without a usable digest refuses its own file only; the others are still fetched,
  // and the update then ends as failed, naming it.
  std::vector<std::string> unusable;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& localfile = targets[i];
    // The loading screen shows how far the update is, as it does for the extraction.
    if (LoadingComponent* loading = loadingComponent.Get()) {
      loading->SetProgress("Updating: " + std::to_string(i + 1) + "/" +
                           std::to_string(files.size()));
      loading->SetProgressImg(static_cast<float>(i + 1), static_cast<float>(files.size()));
    }
    if (!files[i].problem.empty()) {
      engine::Log::Error("update list " + listUrl + ": " + files[i].problem);
      unusable.push_back(localfile);
      continue;
    }
    const std::string fileUrl = url + files[i].path + "?v=" + random;
    std::error_code ec;
    fs::create_directories(fs::path(localfile).parent_path(), ec);
    // The local file stays until its replacement has arrived and matches the list.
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
      OnUpdateFailed(localfile);
      co_return;
    }
    if (current) continue;

    engine::Log::Info(fileUrl);
    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "downloading>>" + fileUrl);
    downloads->Forget(localfile);
    BeginDownload(fileUrl, localfile, files[i].md5);
    // Ends: every download finishes, fails or times out, and the worker reports each way.
    while (!IsDownOK(localfile)) {
      if (IsDownFailed(localfile)) {
        OnUpdateFailed(localfile);
        co_return;
      }
      co_await engine::WaitForEndOfFrame();
    }
  }

  if (!unusable.empty()) {
    for (const std::string& file : unusable) OnUpdateFailed(file);
    co_return;
  }

  // Replaced in one durable step, so that the list never names files that are not in place
  // yet and a power cut cannot leave it empty.
  std::string why;
  if (!ReplaceFileDurably(dataPath + "files.txt", filesText, &why)) {
    engine::Log::Error("cannot write " + dataPath + "files.txt: " + why);
    OnUpdateFailed(dataPath + "files.txt");
    co_return;
  }
  co_await engine::WaitForEndOfFrame();
  facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "更新完成!!");
  OnResourceInited();
}

}  // namespace vuz
