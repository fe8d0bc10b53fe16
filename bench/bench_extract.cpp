// Extraction of 1,000 shipped files by the boot manager's routine, on the phone path (web
// requests into the package archive) and the desktop path (file copies), beside the raw
// libraries doing the same copies in a plain loop. Counters: frames per file (the floor is
// one; the phone path waits one frame for the request and one after it) and wall-clock
// microseconds per file. Every run, the routine's and the raw loops', starts with its target
// folder removed outside the timed part, so all of them time the same work.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/controller.h"
#include "app/i_view.h"
#include "app/noti_const.h"
#include "delivery/game_manager.h"
#include "delivery/util.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/stored_settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kFiles = 1000;

// A package folder with 1,000 files of 2 KiB, as a folder and as the phone's archive.
struct Package {
  Package() {
    root = fs::temp_directory_path() / ("vuz-bench-extract-" + std::to_string(getpid()));
    fs::create_directories(root / "package/StreamingAssets");
    engine::ZipWriter zip;
    std::string list;
    for (int i = 0; i < kFiles; ++i) {
      std::string rel = "b/" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".zbund";
      std::string bytes(2048, static_cast<char>('a' + i % 26));
      fs::create_directories((root / "package/StreamingAssets" / rel).parent_path());
      std::ofstream(root / "package/StreamingAssets" / rel, std::ios::binary) << bytes;
      zip.Add("assets/" + rel, {bytes.begin(), bytes.end()});
      list += rel + "|" + vuz::Util::md5(bytes) + "\n";
      files.push_back(rel);
    }
    std::ofstream(root / "package/StreamingAssets/files.txt", std::ios::binary) << list;
    zip.Add("assets/files.txt", {list.begin(), list.end()});
    zip.Write((root / "package/vuzozez.apk").string());
  }
  ~Package() {
    engine::StoredSettings::Close();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  std::vector<std::string> files;
};

Package& Shipped() {
  static Package p;
  return p;
}

struct Finished : vuz::IView {
  Finished() {
    vuz::Controller::Instance().RegisterViewCommand(this, {vuz::NotiConst::UPDATE_MESSAGE});
  }
  void OnMessage(vuz::IMessage& m) override {
    if (m.Body().ToString() == "解包完成!!!") done = true;
  }
  bool done = false;
};

void Configure(engine::RuntimePlatform platform) {
  Package& p = Shipped();
  engine::ApplicationConfig c;
  c.platform = platform;
  c.persistentDataPath = (p.root / "persistent").string();
  if (platform == engine::RuntimePlatform::Android) {
    c.dataPath = (p.root / "package/vuzozez.apk").string();
  } else {
    c.dataPath = (p.root / "package").string();
  }
  c.streamingAssetsPath = (p.root / "package/StreamingAssets").string();
  engine::Application::Configure(c);
}

void Extract(benchmark::State& state, engine::RuntimePlatform platform) {
  Configure(platform);
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    fs::remove_all(Shipped().root / "persistent/vuzozez");
    engine::Engine engine;
    Finished finished;
    auto t0 = Clock::now();
    engine::SceneObject::Create("GameManager")->AddComponent<vuz::GameManager>();
    while (!finished.done) {
      engine.RunFrame();
      ++frames;
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
  double n = static_cast<double>(state.iterations()) * kFiles;
  state.counters["frames_per_file"] = static_cast<double>(frames) / n;
  state.counters["us_per_file"] = seconds * 1e6 / n;
}

void BM_ExtractPhone(benchmark::State& state) {
  Extract(state, engine::RuntimePlatform::Android);
}
BENCHMARK(BM_ExtractPhone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExtractDesktop(benchmark::State& state) {
  Extract(state, engine::RuntimePlatform::LinuxPlayer);
}
BENCHMARK(BM_ExtractDesktop)->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs `copyAll` into a wiped folder each iteration; only the copy is timed.
template <class CopyAll>
void RawLoop(benchmark::State& state, const fs::path& out, CopyAll copyAll) {
  double seconds = 0;
  for (auto _ : state) {
    fs::remove_all(out);
    auto t0 = Clock::now();
    copyAll();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["us_per_file"] =
      seconds * 1e6 / (static_cast<double>(state.iterations()) * kFiles);
}

// The same entries read with libzip and written in a plain loop.
void BM_RawZipExtract(benchmark::State& state) {
  Package& p = Shipped();
  fs::path out = p.root / "raw-zip";
  RawLoop(state, out, [&] {
    int error = 0;
    zip_t* z = zip_open((p.root / "package/vuzozez.apk").c_str(), ZIP_RDONLY, &error);
    for (const std::string& rel : p.files) {
      std::string name = "assets/" + rel;
      zip_stat_t st;
      zip_stat(z, name.c_str(), 0, &st);
      std::string bytes(st.size, '\0');
      zip_file_t* f = zip_fopen(z, name.c_str(), 0);
      zip_fread(f, bytes.data(), st.size);
      zip_fclose(f);
      fs::create_directories((out / rel).parent_path());
      std::ofstream(out / rel, std::ios::binary) << bytes;
    }
    zip_close(z);
  });
}
BENCHMARK(BM_RawZipExtract)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same files copied with std::filesystem in a plain loop.
void BM_RawCopy(benchmark::State& state) {
  Package& p = Shipped();
  fs::path out = p.root / "raw-copy";
  RawLoop(state, out, [&] {
    for (const std::string& rel : p.files) {
      fs::create_directories((out / rel).parent_path());
      fs::copy_file(p.root / "package/StreamingAssets" / rel, out / rel);
    }
  });
}
BENCHMARK(BM_RawCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
