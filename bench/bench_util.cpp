// Util::md5file of a 64 MiB file beside a raw EVP MD5 loop over the same file with the same
// read size. BM_Md5fileThroughputRatio alternates the two and reports util/raw throughput.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/evp.h>

#include "delivery/util.h"

namespace {

constexpr size_t kFileSize = 64u << 20;

// The file lives in the temporary folder for the whole run and is removed at exit.
struct BenchFile {
  // The process id in the name keeps concurrent runs from writing to or deleting each other's
  // file.
  BenchFile() {
    path = (std::filesystem::temp_directory_path() / ("vuz-bench-md5-" + std::to_string(getpid())))
               .string();
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    // The product is taken in size_t and the cast keeps bits 24 to 31: i = 1 gives 0x9E, i = 2
    // gives 0x13C, cut to 0x3C.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 24);
    // The block divides kFileSize exactly, so 64 writes end on it; another size would overshoot,
    // and the byte counts reported below would be wrong.
    for (size_t written = 0; written < kFileSize; written += block.size()) out << block;
  }
  ~BenchFile() { std::remove(path.c_str()); }
  std::string path;
};

const std::string& FilePath() {
  // Built on the first call, which each benchmark makes before its timed loop, so writing the file
  // is never measured.
  static BenchFile file;
  return file.path;
}

// Returns the 16 digest bytes themselves, not hex text. Opening the file and allocating the buffer
// happen on each call, so they are part of the measured time.
std::string RawMd5(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[vuz::Util::kFileChunkSize]);
  ssize_t n;
  while ((n = ::read(fd, buffer.get(), vuz::Util::kFileChunkSize)) > 0)
    EVP_DigestUpdate(ctx, buffer.get(), static_cast<size_t>(n));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx, digest, &size);
  EVP_MD_CTX_free(ctx);
  ::close(fd);
  return std::string(reinterpret_cast<char*>(digest), size);
}

void BM_UtilMd5file(benchmark::State& state) {
  const std::string& path = FilePath();
  for (auto _ : state) benchmark::DoNotOptimize(vuz::Util::md5file(path));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_UtilMd5file)->Unit(benchmark::kMillisecond);

void BM_RawEvpMd5(benchmark::State& state) {
  const std::string& path = FilePath();
  for (auto _ : state) benchmark::DoNotOptimize(RawMd5(path));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_RawEvpMd5)->Unit(benchmark::kMillisecond);

// Each iteration times both readers back to back, so a slow spell of the machine tends to weigh on
// both sums.
void BM_Md5fileThroughputRatio(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const std::string& path = FilePath();
  double util = 0, raw = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    benchmark::DoNotOptimize(RawMd5(path));
    auto t1 = clock::now();
    benchmark::DoNotOptimize(vuz::Util::md5file(path));
    auto t2 = clock::now();
    raw += std::chrono::duration<double>(t1 - t0).count();
    util += std::chrono::duration<double>(t2 - t1).count();
  }
  // Both sides hash the same bytes, so the inverse ratio of times is the ratio of throughputs: raw
  // 0.9 s against util 1.0 s gives 0.9.
  state.counters["ratio"] = util > 0 ? raw / util : 0;  // >= 0.9 expected
  // Doubled because each iteration reads the file twice.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * kFileSize));
}
BENCHMARK(BM_Md5fileThroughputRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
