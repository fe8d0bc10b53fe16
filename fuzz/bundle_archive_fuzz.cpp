// Bundle archives through AssetBundle::LoadFromMemory. The first byte picks the form of the
// rest: even, the bytes of an archive as they are (damaged zips); odd, entries to be zipped
// here, so that mutations reach the index and the assets instead of failing the checksums.
// An entry is "name\ncontent", entries are separated by a NUL byte, and the first is the
// index. Every asset an accepted bundle lists is loaded as every class.
#include <zip.h>

#include <cstring>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_index.h"
#include "engine/assets/loose_assets.h"
#include "fuzz_support.h"

namespace {

// libzip writing into memory; empty when the entries cannot be zipped.
std::vector<uint8_t> Zip(std::string_view layout) {
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  if (!out) return {};
  zip_source_keep(out);  // read back after zip_close has let go of it
  zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
  if (!z) {
    zip_source_free(out);
    zip_source_free(out);
    return {};
  }
  for (bool first = true; first || !layout.empty(); first = false) {
    size_t nul = layout.find('\0');
    std::string_view part = layout.substr(0, nul);
    layout = nul == std::string_view::npos ? std::string_view() : layout.substr(nul + 1);
    std::string name = engine::BundleIndex::kEntryName;
    std::string_view content = part;
    if (!first) {
      size_t nl = part.find('\n');
      name = std::string(part.substr(0, nl));
      content = nl == std::string_view::npos ? std::string_view() : part.substr(nl + 1);
    }
    // A copy that libzip frees: the archive is written after `layout` is gone. (libzip takes
    // no buffer of length 0.)
    void* copy = content.empty() ? nullptr : std::malloc(content.size());
    if (copy) std::memcpy(copy, content.data(), content.size());
    zip_source_t* s = zip_source_buffer(z, copy, content.size(), 1);
    if (!s) std::free(copy);
    if (s && zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) zip_source_free(s);
  }
  std::vector<uint8_t> bytes;
  if (zip_close(z) != 0) {
    zip_discard(z);
  } else if (zip_source_open(out) == 0) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(out, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
      bytes.resize(st.size);
      if (zip_source_read(out, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
        bytes.clear();
    }
    zip_source_close(out);
  }
  zip_source_free(out);
  return bytes;
}

constexpr engine::AssetClass kClasses[] = {
    engine::AssetClass::Template,  engine::AssetClass::Material,  engine::AssetClass::Texture,
    engine::AssetClass::AudioClip, engine::AssetClass::TextAsset, engine::AssetClass::Manifest};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  fuzz::HeadlessEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> bytes;
  if (data[0] % 2 == 0)
    bytes.assign(data + 1, data + size);
  else
    bytes = Zip(fuzz::Text(data + 1, size - 1));
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), "fuzz.zbund");
  if (!bundle) return 0;
  for (const std::string& name : bundle->AssetNames()) {
    for (engine::AssetClass cls : kClasses) {
      if (!bundle->Contains(name, cls)) continue;
      engine::Asset* a = bundle->LoadAsset(name, cls);
      FUZZ_CHECK(bundle->LoadAsset(name, cls) == a);
      if (a) FUZZ_CHECK(a->Class() == cls);
    }
  }
  // Both ways of unloading: assets kept alive loose, or gone with the bundle.
  bundle->Unload(data[0] & 2);
  FUZZ_CHECK(bundle->IsUnloaded() && bundle->AssetNames().empty());
  engine::LooseAssets::DestroyAll();
  return 0;
}
