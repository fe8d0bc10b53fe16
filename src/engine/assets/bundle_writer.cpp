/*
 * Collects assets in memory, then writes them as one archive with the index as its first entry.
 * The index records and the byte buffers run in parallel, so Add must extend both together: record
 * i names the entry for buffer i.
 */
#include "engine/assets/bundle_writer.h"

#include "engine/assets/zip_archive.h"

namespace engine {

void BundleWriter::Add(const std::string& name, AssetClass cls, std::vector<uint8_t> bytes) {
  index_.Add({name, cls, "assets/" + name});
  bytes_.push_back(std::move(bytes));
}

bool BundleWriter::Write(const std::string& path, std::string* error) const {
  ZipWriter zip;
  std::string index = index_.ToJson();
  zip.Add(BundleIndex::kEntryName, std::vector<uint8_t>(index.begin(), index.end()));
  for (size_t i = 0; i < bytes_.size(); ++i) zip.Add(index_.Records()[i].entry, bytes_[i]);
  return zip.Write(path, error);
}

}  // namespace engine
