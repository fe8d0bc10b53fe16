// The extraction of the shipped content into the data directory, a routine of GameManager.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/app_facade.h"
#include "app/loading_component.h"
#include "app/noti_const.h"
#include "delivery/file_list.h"
#include "delivery/game_manager.h"
#include "delivery/util.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/platform/stored_settings.h"
#include "engine/profile/trace_recorder.h"
#include "engine/web/web_request.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ExtractionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// On the phone the shipped content is inside the package archive and only a web request
// reaches it.
bool ThroughRequests() {
  return engine::Application::Platform() == engine::RuntimePlatform::Android;
}

// A failed request ends the extraction: what it brought (maybe nothing) is never written.
engine::Routine Fetch(std::string source, Bytes& out) {
  engine::WebRequestOptions options;
  options.maxBytes = 0;  // the package's own files, whatever their size
  auto request = engine::WebRequest::Get(source, options);
  co_await request->Wait();
  if (request->HasError()) throw ExtractionError("cannot read " + source + ": " + request->Error());
  out = request->Bytes();
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ExtractionError("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw ExtractionError("cannot write " + path);
}

void CopyFile(const std::string& source, const std::string& target) {
  std::error_code ec;
  fs::remove(target, ec);
  if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec))
    throw ExtractionError("cannot copy " + source + " to " + target + ": " + ec.message());
}

void RecreateFolder(const std::string& dataPath) {
  fs::path dir = fs::path(dataPath).parent_path();  // without the closing "/"
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (ec) throw ExtractionError("cannot remove " + dir.string() + ": " + ec.message());
  fs::create_directories(dir, ec);
  if (ec) throw ExtractionError("cannot create " + dir.string() + ": " + ec.message());
}

void CreateParent(const std::string& file) {
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (ec) throw ExtractionError("cannot create the folder of " + file + ": " + ec.message());
}

}  // namespace

engine::Routine GameManager::OnExtractResource() {
  engine::TraceSpan span("extraction");
  const std::string dataPath = Util::DataPath();
  const std::string resPath = Util::AppContentPath();
  const bool viaRequests = ThroughRequests();

  // The list is read and checked before anything is removed, so that a damaged package
  // leaves the installed content as it is.
  const std::string listSource = resPath + "files.txt";
  const std::string listTarget = dataPath + "files.txt";
  Bytes list;
  if (viaRequests)
    co_await Fetch(listSource, list);
  else
    list = ReadFile(listSource);
  const std::vector<FileListEntry> files =
      FileList::Parse(std::string_view(reinterpret_cast<const char*>(list.data()), list.size()),
                      FileList::Mode::Shipped);

  // Counts as installed only once the last file is in place: a crash on the way leads to a
  // fresh extraction at the next start.
  engine::StoredSettings::SetInt(kUnPackCode, 0);
  RecreateFolder(dataPath);
  engine::Log::Info(listSource);
  engine::Log::Info(listTarget);
  WriteFile(listTarget, list);
  if (viaRequests) co_await engine::NextFrame();
  co_await engine::WaitForEndOfFrame();

  const size_t total = files.size();
  for (size_t i = 0; i < total; ++i) {
    const std::string& path = files[i].path;
    const std::string count = std::to_string(i + 1) + "/" + std::to_string(total);
    if (LoadingComponent* loading = loadingComponent.Get()) {
      loading->SetProgress("Unpacking: " + count);
      loading->SetProgressImg(static_cast<float>(i + 1), static_cast<float>(total));
    }
    const std::string infile = resPath + path;
    const std::string outfile = FileList::TargetIn(dataPath, path);
    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "正在解包文件:>" + path);
    engine::Log::Info("正在解包文件:>" + infile);
    engine::Log::Info("正在解包文件outfile:>" + outfile);
    CreateParent(outfile);
    if (viaRequests) {
      Bytes bytes;
      co_await Fetch(infile, bytes);
      WriteFile(outfile, bytes);
      co_await engine::NextFrame();
    } else {
      CopyFile(infile, outfile);
    }
    co_await engine::WaitForEndOfFrame();
  }

  facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "解包完成!!!");
  engine::StoredSettings::SetInt(kUnPackCode, 1);
  const std::string& digest = engine::Application::Config().contentDigest;
  if (digest.empty())
    engine::StoredSettings::DeleteKey(kContentDigest);
  else
    engine::StoredSettings::SetString(kContentDigest, digest);
  co_await engine::WaitForSeconds(0.1);
  OnResourceInited();
}

}  // namespace vuz
