#include "engine/text/compact_json.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Json = nlohmann::ordered_json;

// An indent of -1 puts everything on one line, and false leaves non-ASCII characters as raw UTF-8.
// The replace handler turns ill-formed bytes into U+FFFD, where the default handler would throw.
std::string LibraryText(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(CompactJsonTest, KeepsOrderAndReplacesBadUtf8) {
  Json j;
  j["z"] = 1;
  j["a"] = "x\xff";
  j["m"] = {{"k", true}};
  EXPECT_EQ(engine::CompactJson::Write(j), "{\"z\":1,\"a\":\"x\xef\xbf\xbd\",\"m\":{\"k\":true}}");
}

// The writer must give exactly the library's text; random texts built from escapes, control
// characters, valid characters of every length and ill-formed pieces (cut sequences,
// surrogates, overlong forms, stray continuation bytes) in every kind of value.
TEST(CompactJsonTest, SameTextAsTheLibraryForEveryKindOfValue) {
  const char* pieces[] = {"a",
                          "\"",
                          "\\",
                          "\n",
                          "\x01",
                          "\x1f",
                          "\x7f",
                          "/",
                          "\t",
                          "\xc3\xa9",
                          "\xe6\x88\x90",
                          "\xf0\x9f\x98\x80",
                          "\xff",
                          "\xc3",
                          "\xe6\x88",
                          "\xf0\x9f",
                          "\xed\xa0\x80",
                          "\xc0\xaf",
                          "\xe0\x80\xaf",
                          "\xf4\x90\x80\x80",
                          "\x80"};
  std::mt19937 rng(12);
  for (int t = 0; t < 20000; ++t) {
    std::string s;
    // Plain runs of every length put the pieces at every offset of the block-wise scan.
    for (int k = int(rng() % 8); k > 0; --k)
      s += std::string(rng() % 12, 'p') + pieces[rng() % std::size(pieces)];
    Json j;
    j[s] = s;
    j["i"] = int64_t(rng()) - int64_t(1u << 31);
    j["u"] = uint64_t(rng()) << 32;
    j["f"] = double(rng()) / 7;
    j["w"] = 2.0;
    j["b"] = false;
    j["n"] = nullptr;
    j["a"] = Json::array({1, s, Json::object(), Json::array()});
    ASSERT_EQ(engine::CompactJson::Write(j), LibraryText(j)) << Json(s).dump(-1, ' ', true);
  }
}

}  // namespace
