/*
 * Converts short texts between UTF-8 and named encodings in both directions. An unknown encoding
 * name is expected to throw EncodingError, while a known encoding that cannot represent or decode
 * the input gives nullopt. A last test checks key order and the replacement of bad UTF-8 in
 * CompactJson.
 */
#include <gtest/gtest.h>

#include "engine/text/compact_json.h"
#include "engine/text/text_encoding.h"

namespace {

using engine::TextEncoding;

TEST(TextEncodingTest, NamedEncodingsRoundTrip) {
  const std::string chinese = "\xe6\x88\x90\xe5\x8a\x9f";  // 成功
  struct Case {
    const char* name;
    std::string text, bytes;
  };
  // The UTF-16 cases pass an explicit length of 4 because their bytes contain zeros, at which a
  // plain literal would be cut. "unicode" means little-endian without a byte order mark: "ab"
  // gives 61 00 62 00.
  for (const Case& c :
       {Case{"UTF-8", "abc", "abc"}, Case{"utf8", chinese, chinese}, Case{"US-ASCII", "abc", "abc"},
        Case{"unicode", "ab", std::string("a\0b\0", 4)},
        Case{"utf-16be", "ab", std::string("\0a\0b", 4)}, Case{"GBK", chinese, "\xb3\xc9\xb9\xa6"},
        Case{"gb2312", chinese, "\xb3\xc9\xb9\xa6"}, Case{"iso-8859-1", "\xc3\xa9", "\xe9"}}) {
    EXPECT_EQ(TextEncoding::FromUtf8(c.name, c.text), c.bytes) << c.name;
    EXPECT_EQ(TextEncoding::ToUtf8(c.name, c.bytes), c.text) << c.name;
  }
}

TEST(TextEncodingTest, UnknownNamesThrowAndUnconvertibleTextGivesNone) {
  EXPECT_THROW(TextEncoding::FromUtf8("klingon", "abc"), engine::EncodingError);
  EXPECT_EQ(TextEncoding::FromUtf8("ascii", "\xe6\x88\x90"), std::nullopt);
  // The byte 0xff cannot occur anywhere in well-formed UTF-8.
  EXPECT_EQ(TextEncoding::ToUtf8("utf-8", "\xff\xfe"), std::nullopt);
  EXPECT_EQ(TextEncoding::ToUtf8("gbk", "\xb3"), std::nullopt);  // cut inside a character
}

TEST(CompactJsonTest, KeepsOrderAndReplacesBadUtf8) {
  nlohmann::ordered_json j;
  j["z"] = 1;
  j["a"] = "x\xff";
  j["m"] = {{"k", true}};
  EXPECT_EQ(engine::CompactJson::Write(j), "{\"z\":1,\"a\":\"x\xef\xbf\xbd\",\"m\":{\"k\":true}}");
}

}  // namespace
