// A bundle's index.json: refused with a reason, or every record is named, names a safe entry
// and is found again by its own name.
#include "engine/assets/bundle_index.h"
#include "engine/assets/zip_archive.h"
#include "fuzz_support.h"

using engine::BundleIndex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto index = BundleIndex::Parse(fuzz::Text(data, size), &error);
  if (!index) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const engine::BundleIndexRecord& r : index->Records()) {
    FUZZ_CHECK(!r.name.empty());
    FUZZ_CHECK(engine::ZipArchive::IsSafeEntryName(r.entry));
    FUZZ_CHECK(index->Find(r.name, r.cls) >= 0);
  }
  auto again = BundleIndex::Parse(index->ToJson(), &error);
  FUZZ_CHECK(again && again->Records().size() == index->Records().size());
  return 0;
}
