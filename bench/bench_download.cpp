// One 64 MiB download from vuzozez-devserver through engine::Download beside a bare libcurl
// easy download of the same file into a plain FILE*. BM_DownloadThroughputRatio alternates
// the two and reports raw/engine time (1.0: as fast as bare libcurl).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/web/dev_server_process.h"
#include "engine/web/download.h"
#include "engine/web/web_client.h"
#include "engine/web/web_test_support.h"

namespace {

// 67,108,864 bytes, a whole multiple of the 1 MiB block Setup writes, so its loop ends on exactly
// this size after 64 writes.
constexpr size_t kFileSize = 64u << 20;

// The content folder, the server and the engine's client live for the whole run.
struct Setup {
  // The process id in the path keeps two runs at the same time out of each other's files.
  Setup() {
    root = "/tmp/vuz-bench-download-" + std::to_string(getpid());
    std::filesystem::create_directories(root + "/content");
    std::FILE* f = std::fopen((root + "/content/big.bin").c_str(), "wb");
    std::string block = webtest::Pattern(1 << 20);
    for (size_t written = 0; written < kFileSize; written += block.size())
      std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
    server = std::make_unique<webtest::DevServerProcess>(
        std::vector<std::string>{"--content", root + "/content"});
    url = server->Url("/StreamingAssets/big.bin");
  }
  ~Setup() {
    // The server goes first, while the folder it serves still exists. The error_code overload
    // keeps a failed removal from throwing out of a destructor.
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root, url;
  std::unique_ptr<webtest::DevServerProcess> server;
  engine::WebClient client;
};

Setup& Shared() {
  // Built on the first call. Each benchmark calls this before its loop, so writing the file and
  // starting the server stay untimed.
  static Setup setup;
  return setup;
}

// Turns the callback into a blocking call: get() holds this frame, and the promise the lambda
// captures by reference, until the result arrives.
void EngineDownload(Setup& s) {
  std::promise<engine::DownloadResult> done;
  engine::DownloadOptions options;
  options.maxBytes = 0;
  engine::Download::Start(s.client, s.url, s.root + "/engine.bin", options, nullptr,
                          [&](const engine::DownloadResult& r) { done.set_value(r); });
  engine::DownloadResult r = done.get_future().get();
  // The size is checked too, so a short transfer can't pass as a fast one.
  if (!r.success || r.bytes != static_cast<int64_t>(kFileSize))
    throw std::runtime_error("engine download failed: " + r.error);
}

void RawDownload(Setup& s) {
  std::FILE* out = std::fopen((s.root + "/raw.bin").c_str(), "wb");
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
  // The unary plus makes the lambda a plain function pointer, which the variadic curl_easy_setopt
  // needs.
  curl_easy_setopt(
      e, CURLOPT_WRITEFUNCTION, +[](char* p, size_t one, size_t n, void* f) {
        // libcurl passes 1 as the item size, so fwrite's item count is a byte count; a smaller one
        // makes the transfer fail.
        return std::fwrite(p, one, n, static_cast<std::FILE*>(f));
      });
  curl_easy_setopt(e, CURLOPT_WRITEDATA, out);
  CURLcode code = curl_easy_perform(e);
  // Both handles are released before the throw below, and fclose's final flush falls inside the
  // timed part.
  curl_easy_cleanup(e);
  std::fclose(out);
  if (code != CURLE_OK) throw std::runtime_error(curl_easy_strerror(code));
}

void BM_EngineDownload(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) EngineDownload(s);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
// Wall time, because the calling thread's CPU time leaves out its wait for the transfer.
BENCHMARK(BM_EngineDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawCurlDownload(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) RawDownload(s);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_RawCurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadThroughputRatio(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  Setup& s = Shared();
  double engineTime = 0, raw = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    RawDownload(s);
    auto t1 = clock::now();
    EngineDownload(s);
    auto t2 = clock::now();
    raw += std::chrono::duration<double>(t1 - t0).count();
    engineTime += std::chrono::duration<double>(t2 - t1).count();
  }
  // A ratio of sums: 0.3 s raw against 0.4 s engine gives 0.75, the engine being slower.
  state.counters["ratio"] = engineTime > 0 ? raw / engineTime : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * kFileSize));
}
BENCHMARK(BM_DownloadThroughputRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
