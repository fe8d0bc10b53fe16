// Audio clips' formats and lengths from their headers, read from memory and from a file
// (whose bytes wait for the decode); the file form reads what is there when the bytes are asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"

namespace {

using engine::AudioClip;

std::string Le(uint64_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i) & 255);
  return out;
}

// A page header of `segments` one-byte lacing values.
std::string OggPage(uint64_t granule, const std::string& packet) {
  return "OggS" + std::string(2, '\0') + Le(granule, 8) + std::string(12, '\0') + char(1) +
         char(packet.size()) + packet;
}

// An Ogg stream of `rate` Hz whose last page's granule position is `samples`, `filler` bytes
// between its first and last page.
std::string Ogg(uint32_t rate, uint64_t samples, size_t filler) {
  std::string id =
      std::string("\x01vorbis", 7) + Le(0, 4) + char(1) + Le(rate, 4) + std::string(14, '\0');
  return OggPage(0, id) + std::string(filler, 'x') + OggPage(samples, "end");
}

// A WAV with a chunk of `junk` bytes between "fmt " and "data".
std::string WavWithJunk(size_t junk) {
  std::string wav = testsupport::WavBytes(1.5);  // 8,000 bytes a second
  return wav.substr(0, 36) + "junk" + Le(junk, 4) + std::string(junk, '\0') + wav.substr(36);
}

TEST(AudioClipTest, FormatAndLengthComeFromTheHeadersInMemoryAndInAFile) {
  struct Case {
    const char* what;
    std::string bytes;
    double length;  // negative: unknown; NaN: not audio
  };
  const Case cases[] = {
      {"wav", testsupport::WavBytes(0.5), 0.5},
      {"wav with a long chunk before its data", WavWithJunk(100000), 1.5},
      {"wav cut before its data", testsupport::WavBytes(0.5).substr(0, 30), -1},
      {"ogg", Ogg(22050, 22050 * 3, 1000), 3},
      {"ogg whose last page is far from its first", Ogg(44100, 44100 * 5 / 2, 200000), 2.5},
      {"ogg without its identification", "OggS" + std::string(100, '\0'), -1},
      {"text", "not a sound at all", std::nan("")},
      {"empty", "", std::nan("")},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir / "clip.bin";
    testsupport::WriteFile(path, c.bytes);
    std::string memoryError, fileError;
    auto inMemory = AudioClip::FromBytes("clip", {c.bytes.begin(), c.bytes.end()}, &memoryError);
    auto inFile = AudioClip::FromFile("clip", path, &fileError);
    if (std::isnan(c.length)) {
      EXPECT_EQ(inMemory, nullptr);
      EXPECT_EQ(inFile, nullptr);
      EXPECT_EQ(fileError, "not a WAV or Ogg audio file");
      continue;
    }
    ASSERT_NE(inMemory, nullptr);
    ASSERT_NE(inFile, nullptr);
    EXPECT_DOUBLE_EQ(inMemory->Length(), c.length);
    EXPECT_DOUBLE_EQ(inFile->Length(), c.length);
    EXPECT_EQ(inFile->Format(), inMemory->Format());
    EXPECT_EQ(inFile->Bytes().size, c.bytes.size());
    std::string error;
    auto read = inFile->Bytes().Read(&error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(std::string(read->begin(), read->end()), c.bytes);
  }
}

TEST(AudioClipTest, AFileClipReadsItsFileWhenAskedAndSaysWhenItHasGone) {
  testsupport::TempDir dir;
  std::string path = dir / "music.wav";
  testsupport::WriteFile(path, testsupport::WavBytes(0.5));
  auto clip = AudioClip::FromFile("music", path, nullptr);
  ASSERT_NE(clip, nullptr);
  std::string replaced = testsupport::WavBytes(0.25);
  testsupport::WriteFile(path, replaced);
  std::string error;
  auto read = clip->Bytes().Read(&error);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->size(), replaced.size());
  std::filesystem::remove(path);
  EXPECT_EQ(clip->Bytes().Read(&error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
  std::string missing;
  EXPECT_EQ(AudioClip::FromFile("none", dir / "none.wav", &missing), nullptr);
  EXPECT_EQ(missing, "cannot be read");
}

}  // namespace
