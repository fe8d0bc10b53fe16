/*
 * Hashes a package, either a folder or a single file, into one SHA-256 hex string.
 * PackageFilesDigest collects and sorts the file paths, then HashFile feeds them one after another
 * into a shared context, so their order is part of the result. A failure at one file gives up the
 * whole digest.
 */
#include "engine/assets/package_files_digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct MdContextFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

bool HashFile(EVP_MD_CTX* ctx, const fs::path& file, const std::string& relative,
              std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  uint64_t size = fs::file_size(file, ec);
  if (!in || ec) {
    if (error) *error = file.string() + ": cannot be read";
    return false;
  }
  // The size goes in low byte first whatever the machine's byte order: 258 becomes 2, 1 and six
  // zeros.
  unsigned char sizeBytes[8];
  for (int i = 0; i < 8; ++i) sizeBytes[i] = static_cast<unsigned char>(size >> (8 * i));
  EVP_DigestUpdate(ctx, relative.data(), relative.size());
  // The zero byte marks where the path ends and the size begins.
  EVP_DigestUpdate(ctx, "\0", 1);
  EVP_DigestUpdate(ctx, sizeBytes, sizeof sizeBytes);
  std::vector<char> buf(1 << 16);
  uint64_t done = 0;
  while (in) {
    in.read(buf.data(), std::streamsize(buf.size()));
    auto n = static_cast<size_t>(in.gcount());
    EVP_DigestUpdate(ctx, buf.data(), n);
    done += n;
  }
  // The size was hashed before the content, so a file that grew or shrank in between would give a
  // digest that fits neither state.
  if (done != size) {
    if (error) *error = file.string() + ": changed while it was read";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> PackageFilesDigest(const std::string& packagePath,
                                                std::string* error) {
  std::unique_ptr<EVP_MD_CTX, MdContextFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
    if (error) *error = "SHA-256 is not available";
    return std::nullopt;
  }
  std::error_code ec;
  fs::path root(packagePath);
  if (fs::is_directory(root, ec)) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_regular_file(ec))
        files.push_back(fs::relative(it->path(), root, ec).generic_string());
    if (ec) {
      if (error) *error = packagePath + ": cannot be listed: " + ec.message();
      return std::nullopt;
    }
    // Directory iteration promises no order. Sorting the '/'-separated paths by bytes gives a
    // fixed one: "a.txt" comes before "a/b", because '.' is below '/'.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
      if (!HashFile(ctx.get(), root / f, f, error)) return std::nullopt;
  } else if (!HashFile(ctx.get(), root, root.filename().string(), error)) {
    return std::nullopt;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &size);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // High half first, so the byte 0xAF gives "af".
  for (unsigned int i = 0; i < size; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

}  // namespace engine
