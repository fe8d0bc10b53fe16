// MD5 of texts and files, and reading file text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "delivery/util.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

// The temporary stream dies at the end of the statement, which flushes and closes the file before
// a caller reads it. Opening truncates, so the same path can be written again with shorter bytes.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(UtilDigestTest, TextAndFileDigestsAgreeAndFollowRfc1321) {
  testsupport::TempDir dir;
  struct Case {
    std::string text, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Util::md5(c.text), c.digest) << c.text;
    Write(dir / "f", c.text);
    EXPECT_EQ(Util::md5file(dir / "f"), c.digest) << c.text;
  }
  // UTF-8 bytes of a Chinese text, and a file spanning several read chunks.
  Write(dir / "zh", "解包完成!!!");
  EXPECT_EQ(Util::md5file(dir / "zh"), Util::md5("解包完成!!!"));
  // Three full chunks plus 17 bytes, so the last read comes up short and must still be counted.
  std::string big(Util::kFileChunkSize * 3 + 17, '\0');
  // 131 and 251 share no factor, so the bytes 0, 131, 11, ... run through 251 different values
  // before repeating. Zero bytes are among them, which would cut short any handling as a C string.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  Write(dir / "big", big);
  EXPECT_EQ(Util::md5file(dir / "big"), Util::md5(big));
}

TEST(UtilDigestTest, Md5fileFailuresCarryTheFixedPrefix) {
  testsupport::TempDir dir;
  for (std::string path : {dir / "missing.txt", dir.path()}) {
    try {
      Util::md5file(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("md5file() fail, error:")) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

// Devices, FIFOs and directories would be read for ever (or block at the open); files past
// the limits are refused before a byte is read (sparse files here: no disk is used).
TEST(UtilDigestTest, OnlyRegularFilesWithinTheLimitsAreRead) {
  testsupport::TempDir dir;
  std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string bigText = dir / "big.txt", bigFile = dir / "big.bin";
  // The comma expression creates the empty file first, because resize_file needs an existing one,
  // and then yields its path. The size is one byte past the limit.
  std::filesystem::resize_file((Write(bigText, ""), bigText), Util::kMaxTextBytes + 1);
  std::filesystem::resize_file((Write(bigFile, ""), bigFile), Util::kMaxDigestBytes + 1);
  struct Case {
    std::string path, why;
    // These flags pick the readers that must refuse the path. The two readers have separate
    // limits, so each oversized file is tried only with the reader whose limit it exceeds.
    bool text, digest;
  } cases[] = {
      {"/dev/zero", "not a regular file", true, true}, {fifo, "not a regular file", true, true},
      {dir.path(), "not a regular file", true, true},  {bigText, "larger than", true, false},
      {bigFile, "larger than", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto check = [&](auto&& read) {
      try {
        read(c.path);
        ADD_FAILURE() << "read";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
      }
    };
    if (c.text) check([](const std::string& p) { Util::GetFileText(p); });
    if (c.digest) check([](const std::string& p) { Util::md5file(p); });
  }
}

TEST(UtilDigestTest, FileTextHonoursByteOrderMarks) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    // UTF-16 bytes with embedded zeros need an explicit length, or the string would stop at the
    // first one. The expected text is UTF-8: the pair D83D DE00 joins into U+1F600, or F0 9F 98
    // 80, while an odd last byte or a lone surrogate becomes U+FFFD (EF BF BD) and the "a" beside
    // it survives.
    std::string bytes, text;
  } cases[] = {
      {"plain", "a\xC3\xA9\n", "a\xC3\xA9\n"},
      {"utf8-bom", "\xEF\xBB\xBFlua", "lua"},
      {"utf16le",
       std::string("\xFF\xFE"
                   "a\0\xE9\0\x3D\xD8\x00\xDE",
                   10),
       "a\xC3\xA9\xF0\x9F\x98\x80"},
      {"utf16be", std::string("\xFE\xFF\0a\x89\xE3", 6), "a\xE8\xA7\xA3"},
      {"utf16le-odd",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       "a\xEF\xBF\xBD"},
      {"utf16le-lone",
       std::string("\xFF\xFE\x00\xD8"
                   "a\0",
                   6),
       "\xEF\xBF\xBD"
       "a"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    Write(dir / c.name, c.bytes);
    EXPECT_EQ(Util::GetFileText(dir / c.name), c.text) << c.name;
  }
  // A missing file is an error, unlike the empty one above, which reads as empty text.
  EXPECT_THROW(Util::GetFileText(dir / "missing"), std::runtime_error);
}

}  // namespace
}  // namespace vuz
