// Loading 100 object templates out of one bundle: through the engine's asynchronous asset
// loads driven by headless frames, against raw libzip reads and JSON parses of the same
// entries. BM_TemplateLoadRatio alternates both in one loop and reports engine / raw time.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_writer.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "program_main.h"

namespace {

constexpr int kTemplates = 100;

std::string TemplateName(int i) {
  return "Enemy" + std::to_string(i) + ".json";
}

// A template the size of a small panel: a root with a few children and transforms.
std::string TemplateText(int i) {
  // The index varies the contents: template 3 is named Enemy3 and sits at position 3, 6, 0.
  nlohmann::json root = {{"name", "Enemy" + std::to_string(i)},
                         {"transform", {{"position", {i, 2 * i, 0}}, {"scale", {1, 1, 1}}}}};
  for (int c = 0; c < 6; ++c)
    root["children"].push_back(
        {{"name", "Part" + std::to_string(c)}, {"transform", {{"position", {c, 0, 0}}}}});
  return root.dump();
}

// Built on the first call and kept for the whole process, so the engine and the raw path read the
// very same bytes. The bundle goes through a file in the build folder, which is read back into
// memory.
const std::vector<uint8_t>& BundleBytes() {
  static const std::vector<uint8_t> bytes = [] {
    engine::BundleWriter w;
    for (int i = 0; i < kTemplates; ++i) {
      std::string t = TemplateText(i);
      w.Add(TemplateName(i), engine::AssetClass::Template, {t.begin(), t.end()});
    }
    std::string path = std::string(VUZ_BINARY_DIR) + "/bench_bundles.zbund";
    w.Write(path);
    FILE* f = fopen(path.c_str(), "rb");
    std::vector<uint8_t> out;
    // c is an int so that a 0xFF byte in the archive stays distinct from EOF.
    for (int c; (c = fgetc(f)) != EOF;) out.push_back(uint8_t(c));
    fclose(f);
    return out;
  }();
  return bytes;
}

// Opens the bundle afresh on each call, so opening it is part of the measured time. All requests
// are queued before the first frame, and frames then run until the last one is done.
void EngineLoad(engine::Engine& e) {
  auto bundle = engine::AssetBundle::LoadFromMemory(BundleBytes(), "bench");
  std::vector<engine::AssetBundleRequest> requests;
  requests.reserve(kTemplates);
  for (int i = 0; i < kTemplates; ++i)
    requests.push_back(bundle->LoadAssetAsync(TemplateName(i), engine::AssetClass::Template));
  while (!requests.back().IsDone()) e.RunFrame();
  benchmark::DoNotOptimize(requests.front().asset());
}

void RawLoad() {
  const std::vector<uint8_t>& bytes = BundleBytes();
  zip_error_t err;
  zip_error_init(&err);
  // The 0 tells libzip not to free the buffer, which belongs to the static vector in BundleBytes.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  {
    zip_file_t* f = zip_fopen(z, "index.json", 0);
    // The index must fit in 64 KiB: a longer one would be cut off and the parse would throw.
    std::string index(64 * 1024, '\0');
    index.resize(size_t(zip_fread(f, index.data(), index.size())));
    zip_fclose(f);
    benchmark::DoNotOptimize(nlohmann::json::parse(index));
  }
  for (int i = 0; i < kTemplates; ++i) {
    std::string name = "assets/" + TemplateName(i);
    zip_stat_t st;
    zip_stat(z, name.c_str(), 0, &st);
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    std::string text(st.size, '\0');
    zip_fread(f, text.data(), st.size);
    zip_fclose(f);
    benchmark::DoNotOptimize(nlohmann::json::parse(text));
  }
  // Closes the archive without writing anything back and releases the source with it.
  zip_discard(z);
  zip_error_fini(&err);
}

void BM_EngineTemplateLoads(benchmark::State& state) {
  // Created before the loop, so the engine's construction is not timed and one engine serves all
  // iterations.
  engine::Engine e;
  for (auto _ : state) EngineLoad(e);
  // Counts templates rather than passes: 10 iterations report 1000 items.
  state.SetItemsProcessed(int64_t(state.iterations()) * kTemplates);
}
BENCHMARK(BM_EngineTemplateLoads)->Unit(benchmark::kMicrosecond);

void BM_RawZipJsonLoads(benchmark::State& state) {
  for (auto _ : state) RawLoad();
  state.SetItemsProcessed(int64_t(state.iterations()) * kTemplates);
}
BENCHMARK(BM_RawZipJsonLoads)->Unit(benchmark::kMicrosecond);

void BM_TemplateLoadRatio(benchmark::State& state) {
  engine::Engine e;
  double raw = 0, eng = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    RawLoad();
    auto t1 = std::chrono::steady_clock::now();
    EngineLoad(e);
    auto t2 = std::chrono::steady_clock::now();
    raw += std::chrono::duration<double>(t1 - t0).count();
    eng += std::chrono::duration<double>(t2 - t1).count();
  }
  // Uses the summed times, not a mean of per-pass ratios: 0.2 s raw and 0.3 s engine give 1.5.
  state.counters["ratio"] = raw > 0 ? eng / raw : 0;
}
BENCHMARK(BM_TemplateLoadRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

void BenchSetUp() {
  engine::Log::ClearSinks();  // the frames log nothing worth printing per iteration
}
