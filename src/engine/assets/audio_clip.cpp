/*
 * Recognises WAV and Ogg data by its first bytes and works out the playing time from headers
 * alone. FromBytes and FromFile each wrap their storage in a ReadAt callback, and Make uses it to
 * pick the format and call WavLength or OggLength. The callback is used only during that call; the
 * finished clip keeps just a Source, through which the encoded bytes are fetched later.
 */
#include "engine/assets/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/web/local_reader.h"

namespace engine {

namespace {
// Copies `n` bytes at `at` into `out`; false when they are not all there.
using ReadAt = std::function<bool(size_t at, size_t n, uint8_t* out)>;

// Little-endian on any host and at any alignment: 44 AC 00 00 gives 0xAC44, or 44100. Widening
// before the shift keeps a high top byte from overflowing a signed int.
uint32_t Le32(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool Tag(const uint8_t* b, size_t have, size_t at, const char* tag) {
  size_t n = std::strlen(tag);
  return at + n <= have && std::memcmp(b + at, tag, n) == 0;
}

// Walks the RIFF chunks for the byte rate ("fmt ") and the sample data size ("data").
double WavLength(const ReadAt& read, size_t size) {
  uint32_t byteRate = 0;
  // The first 12 bytes are "RIFF", a size and "WAVE"; chunks follow, each with an 8-byte head of
  // tag and length.
  size_t at = 12;
  for (int chunk = 0; chunk < 1024 && at + 8 <= size; ++chunk) {
    uint8_t head[8];
    if (!read(at, 8, head)) return -1;
    uint32_t length = Le32(head + 4);
    uint8_t fmt[12];
    if (Tag(head, 8, 0, "fmt ") && length >= 16 && read(at + 8, 12, fmt)) byteRate = Le32(fmt + 8);
    // Seconds are data bytes over bytes per second: 352800 / 176400 gives 2. A "data" chunk met
    // before a usable "fmt " gives -1, which also avoids dividing by zero.
    if (Tag(head, 8, 0, "data")) return byteRate ? double(length) / byteRate : -1;
    // Chunks start on even offsets, so an odd length is followed by a pad byte: length 5 advances
    // by 8 + 5 + 1 = 14.
    at += 8 + size_t(length) + (length & 1);
  }
  return -1;
}

// The sample rate of the Vorbis identification packet over the granule position of the last
// page: two header reads, no decoding. A page is at most 65,307 bytes, so the last one starts
// within the file's last 64 KiB.
double OggLength(const ReadAt& read, size_t size) {
  std::vector<uint8_t> first(std::min<size_t>(size, 512));
  if (first.size() < 28 || !read(0, first.size(), first.data())) return -1;
  // A page header is 27 bytes plus a segment table whose entry count is byte 26. With one segment
  // the packet starts at 28 and its sample rate, 12 bytes in, at 40.
  size_t packet = 27 + first[26];
  if (!Tag(first.data(), first.size(), packet, "\x01vorbis") || packet + 16 > first.size())
    return -1;
  uint32_t rate = Le32(first.data() + packet + 12);
  if (rate == 0) return -1;
  size_t start = size > (size_t(64) << 10) ? size - (size_t(64) << 10) : 0;
  std::vector<uint8_t> tail(size - start);
  if (tail.size() < 14 || !read(start, tail.size(), tail.data())) return -1;
  const size_t lowest = start > 0 ? 0 : 1;  // the file's first page is not its last
  // Searches backwards for the last page. The body first sees size - 14, the highest offset where
  // the 8-byte granule at `at + 6` still fits, and the size check above keeps the subtraction from
  // wrapping.
  for (size_t at = tail.size() - 13; at-- > lowest;) {
    if (!Tag(tail.data(), tail.size(), at, "OggS")) continue;
    uint64_t granule = uint64_t(Le32(&tail[at + 6])) | uint64_t(Le32(&tail[at + 10])) << 32;
    return double(granule) / rate;
  }
  return -1;
}

// An unknown length does not reject the clip: once the tag matches, it is made even with a length
// of -1. The length is computed before `source` is moved from.
std::unique_ptr<AudioClip> Make(std::string name, const ReadAt& read, AudioClip::Source source,
                                std::string* error) {
  uint8_t magic[12] = {};
  const size_t have = std::min<size_t>(source.size, sizeof magic);
  bool whole = read(0, have, magic);
  if (whole && Tag(magic, have, 0, "RIFF") && Tag(magic, have, 8, "WAVE")) {
    double length = WavLength(read, source.size);
    return std::make_unique<AudioClip>(std::move(name), AudioFormat::Wav, length,
                                       std::move(source));
  }
  if (whole && Tag(magic, have, 0, "OggS")) {
    double length = OggLength(read, source.size);
    return std::make_unique<AudioClip>(std::move(name), AudioFormat::Ogg, length,
                                       std::move(source));
  }
  if (error) *error = "not a WAV or Ogg audio file";
  return nullptr;
}
}  // namespace

std::shared_ptr<const std::vector<uint8_t>> AudioClip::Source::Read(std::string* error) const {
  // Clips in memory share their buffer without a copy; a file is read afresh on each call and not
  // kept here.
  if (bytes) return bytes;
  LocalReader reader;
  WebUrl url;
  url.kind = UrlKind::File;
  url.text = "file://" + path;
  url.path = path;
  auto read = reader.Read(url, kMaxFileBytes, error);
  if (!read) return nullptr;
  return std::make_shared<const std::vector<uint8_t>>(std::move(*read));
}

AudioClip::AudioClip(std::string name, AudioFormat format, double length, Source source)
    : Asset(std::move(name), AssetClass::AudioClip),
      format_(format),
      length_(length),
      source_(std::move(source)) {}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes,
                                                std::string* error) {
  Source source;
  source.size = bytes.size();
  source.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  const std::vector<uint8_t>& b = *source.bytes;
  ReadAt read = [&b](size_t at, size_t n, uint8_t* out) {
    // Comparing `n` with what remains avoids the overflow that `at + n` could have.
    if (at > b.size() || n > b.size() - at) return false;
    if (n > 0) std::memcpy(out, b.data() + at, n);
    return true;
  };
  return Make(std::move(name), read, std::move(source), error);
}

std::unique_ptr<AudioClip> AudioClip::FromFile(std::string name, const std::string& path,
                                               std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
  if (size < 0) {
    if (error) *error = "cannot be read";
    return nullptr;
  }
  Source source;
  source.path = path;
  source.size = size_t(size);
  ReadAt read = [&in, size](size_t at, size_t n, uint8_t* out) {
    if (at > size_t(size) || n > size_t(size) - at) return false;
    // A failed read leaves the stream's error flags set, and seekg would then fail too, so they
    // are cleared before each read.
    in.clear();
    return bool(in.seekg(std::streamoff(at)) &&
                in.read(reinterpret_cast<char*>(out), std::streamsize(n)));
  };
  return Make(std::move(name), read, std::move(source), error);
}

}  // namespace engine
