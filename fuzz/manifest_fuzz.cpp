// The bundle manifest: refused with a reason, or readable, writable back to the same records,
// and every dependency walk ends (cycles included).
#include "engine/assets/asset_bundle_manifest.h"
#include "fuzz_support.h"

using engine::AssetBundleManifest;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  fuzz::HeadlessEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto m = AssetBundleManifest::Parse("m", fuzz::Text(data, size), &error);
  if (!m) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  auto again = AssetBundleManifest::Parse("m", m->ToJson(), &error);
  FUZZ_CHECK(again && again->ToJson() == m->ToJson());
  for (const std::string& b : m->GetAllAssetBundles()) {
    std::vector<std::string> all = m->GetAllDependencies(b);
    FUZZ_CHECK(all.size() <= m->Entries().size());
    (void)m->GetAssetBundleHash(b);
  }
  return 0;
}
