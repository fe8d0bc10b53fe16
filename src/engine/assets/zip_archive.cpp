/*
 * Reads and writes zip archives through libzip. Both ways of opening end in an Impl that owns the
 * handle, and the reading methods hold its mutex while they use it. Has and Read refuse names that
 * fail IsSafeEntryName, while EntryNames lists names unfiltered. The writer only gathers entries
 * in memory until Write creates the archive in one go.
 */
#include "engine/assets/zip_archive.h"

#include <zip.h>

#include <cstring>
#include <mutex>

namespace engine {

struct ZipArchive::Impl {
  zip_t* zip = nullptr;
  std::vector<uint8_t> bytes;  // keeps memory archives alive
  mutable std::mutex mutex;    // libzip handles are not thread safe
  // This body runs before the members are destroyed, so the handle is gone before the bytes it
  // reads from. Discarding closes it without writing anything.
  ~Impl() {
    if (zip) zip_discard(zip);
  }
};

ZipArchive::ZipArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ZipArchive::~ZipArchive() = default;

namespace {
// For a failed zip_open, which returns only a code and no handle to ask for a message.
std::string ZipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return s;
}
}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string* error) {
  int code = 0;
  // ZIP_CHECKCONS adds stricter consistency checks, so an inconsistent archive fails here and not
  // at a later read.
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) {
    if (error) *error = ZipErrorText(code);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->zip = z;
  return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(impl)));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes, std::string* error) {
  auto impl = std::make_unique<Impl>();
  // Moved into the Impl first, because the source below points at this buffer without copying it;
  // the 0 leaves freeing to the vector.
  impl->bytes = std::move(bytes);
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(impl->bytes.data(), impl->bytes.size(), 0, &err);
  if (!src) {
    if (error) *error = zip_error_strerror(&err);
    zip_error_fini(&err);
    return nullptr;
  }
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) {
    if (error) *error = zip_error_strerror(&err);
    // A failed open leaves the source with the caller; after a successful one the handle owns it.
    zip_source_free(src);
    zip_error_fini(&err);
    return nullptr;
  }
  zip_error_fini(&err);
  impl->zip = z;
  return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(impl)));
}

// Refuses empty names, a leading slash, backslashes, null characters and any ".." step.
// "assets/../x" splits into "assets", ".." and "x" and is refused; "a..b" is one step and passes.
bool ZipArchive::IsSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  // libzip gets the name as a C string and would see only the part before the null.
  if (name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    std::string seg = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (seg == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> ZipArchive::EntryNames() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> out;
  zip_int64_t n = zip_get_num_entries(impl_->zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(impl_->zip, i, 0);
    if (name) out.emplace_back(name);
  }
  return out;
}

bool ZipArchive::Has(const std::string& name) const {
  std::lock_guard lock(impl_->mutex);
  return IsSafeEntryName(name) && zip_name_locate(impl_->zip, name.c_str(), 0) >= 0;
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(const std::string& name, std::string* error) const {
  if (!IsSafeEntryName(name)) {
    if (error) *error = "unsafe entry name";
    return std::nullopt;
  }
  std::lock_guard lock(impl_->mutex);
  zip_stat_t st;
  zip_stat_init(&st);
  // The size must be known, as it sets both the buffer and the count of bytes expected.
  if (zip_stat(impl_->zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    if (error) *error = "no such entry";
    return std::nullopt;
  }
  zip_file_t* f = zip_fopen(impl_->zip, name.c_str(), 0);
  if (!f) {
    if (error) *error = zip_strerror(impl_->zip);
    return std::nullopt;
  }
  std::vector<uint8_t> out(st.size);
  // An empty entry skips this read but still goes through the end check below.
  zip_int64_t got = st.size ? zip_fread(f, out.data(), st.size) : 0;
  bool ok = got == static_cast<zip_int64_t>(st.size);
  if (ok) {
    // libzip checks the CRC only once a read reaches the end of the entry: ask for one more
    // byte, which must find the end and a matching checksum.
    uint8_t extra;
    if (zip_fread(f, &extra, 1) != 0) ok = false;
  }
  // The message has to be taken before zip_fclose frees f.
  if (!ok && error) *error = std::string("damaged entry: ") + zip_file_strerror(f);
  // The entry is closed in either case; the test of ok keeps an earlier message from being
  // replaced.
  if (zip_fclose(f) != 0 && ok) {
    ok = false;
    if (error) *error = "damaged entry (checksum)";
  }
  if (!ok) return std::nullopt;
  return out;
}

void ZipWriter::Add(std::string name, std::vector<uint8_t> bytes) {
  entries_.emplace_back(std::move(name), std::move(bytes));
}

bool ZipWriter::Write(const std::string& path, std::string* error) const {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) {
    if (error) *error = ZipErrorText(code);
    return false;
  }
  for (auto& [name, bytes] : entries_) {
    // The source only refers to bytes, which libzip reads during zip_close, so entries_ must stay
    // unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry instead of failing.
    zip_int64_t idx = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      // zip_file_add takes over the source only when it succeeds.
      if (src) zip_source_free(src);
      if (error) *error = zip_strerror(z);
      zip_discard(z);
      return false;
    }
    zip_file_set_mtime(z, idx, 315532800, 0);  // 1980-01-01: fixed, so output is reproducible
    zip_set_file_compression(z, idx, ZIP_CM_DEFLATE, 9);
  }
  // The file is written here. A failed close leaves the handle open, so it still has to be
  // discarded.
  if (zip_close(z) != 0) {
    if (error) *error = zip_strerror(z);
    zip_discard(z);
    return false;
  }
  return true;
}

}  // namespace engine
