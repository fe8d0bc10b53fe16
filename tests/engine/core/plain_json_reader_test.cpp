// The quick JSON reader makes nlohmann's document exactly (value types included) or leaves the
// text to nlohmann, so that scene and settings files read the same either way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/json_text.h"
#include "engine/core/plain_json_reader.h"

namespace {

using engine::PlainJsonReader;
using nlohmann::json;

// Equal values of equal types all the way down (nlohmann's == takes 1 and 1u as equal).
::testing::AssertionResult SameDocument(const json& a, const json& b, const std::string& at = "") {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump()
                                         << " against " << b.type_name() << " " << b.dump();
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts";
    for (auto& [key, value] : a.items()) {
      if (!b.contains(key)) return ::testing::AssertionFailure() << at << ": no " << key;
      auto r = SameDocument(value, b.at(key), at + "." + key);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths";
    for (size_t i = 0; i < a.size(); ++i) {
      auto r = SameDocument(a[i], b[i], at + "[" + std::to_string(i) + "]");
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
    return ::testing::AssertionFailure() << at << ": the sign of zero";
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " " << b.dump();
  return ::testing::AssertionSuccess();
}

TEST(PlainJsonReader, MakesNlohmannsDocument) {
  const char* texts[] = {
      R"({"objects": [{"name": "Camera", "transform": {"position": [0, 0, -10]}}]})",
      " \t\r\n[1, -1, 0, -0, 0.5, -0.0, 1e3, 2E-2, 1.5e+2, 123456789012345678]\n",
      "[18446744073709551615, -9223372036854775808, 9223372036854775808]",
      "[0.1, 3.14159265358979323846, 1e-320, 2.2250738585072014e-308]",
      R"({"a": 1, "b": {"a": [true, false, null, {}, []]}, "a": "last"})",
      R"({"text": "分数 Ünïcödé 𝄞 ok", "": ""})",
      R"("just a string")",
      "42",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
      "]]]]]]]]",
  };
  for (const char* text : texts) {
    auto quick = PlainJsonReader::Read(text);
    ASSERT_TRUE(quick) << text;
    EXPECT_TRUE(SameDocument(*quick, json::parse(text))) << text;
    EXPECT_TRUE(SameDocument(PlainJsonReader::ParseOrDiscarded(text), *quick)) << text;
  }
}

// What the quick reader leaves to nlohmann: ParseJsonText then reads it as nlohmann alone
// does, a fault at the same place with the same reason.
TEST(PlainJsonReader, LeavesEscapesLimitsAndFaultsToNlohmann) {
  std::string deep = std::string(PlainJsonReader::kMaxDepth + 1, '[') +
                     std::string(PlainJsonReader::kMaxDepth + 1, ']');
  const std::string texts[] = {
      R"({"a": "line\nbreak \u00e9 \"q\""})",                 // escapes
      "[18446744073709551616, -9223372036854775809, 1e400]",  // out of range: a double or a fault
      deep,
      "",
      "  ",
      "[1, 2,]",
      R"({"a" 1})",
      R"({"a": 1,})",
      "[01]",
      "[1.]",
      "[.5]",
      "[-]",
      "[1e]",
      "[tru]",
      "[nul, 1]",
      "{\"a\": \"\x01\"}",
      "{\"tab\tin a key\": 1}",
      "[\"\xC3\x28\"]",          // a broken two-byte sequence
      "[\"\xED\xA0\x80\"]",      // a surrogate written as UTF-8
      "[\"\xF4\x90\x80\x80\"]",  // past U+10FFFF
      "[\"unterminated]",
      "[1] 2",
      "// comment\n[1]",
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(PlainJsonReader::Read(text)) << text;
    engine::JsonTextError bad;
    auto read = engine::ParseJsonText(text, &bad);
    try {
      json expected = json::parse(text);
      ASSERT_TRUE(read) << text;
      EXPECT_TRUE(SameDocument(*read, expected)) << text;
    } catch (const json::exception& e) {
      EXPECT_FALSE(read) << text;
      engine::JsonTextError want = engine::JsonTextErrorOf(text, e);
      EXPECT_EQ(bad.offset, want.offset) << text;
      EXPECT_EQ(bad.reason, want.reason) << text;
    }
    json lenient = PlainJsonReader::ParseOrDiscarded(text);
    json want = json::parse(text, nullptr, false);
    EXPECT_EQ(lenient.is_discarded(), want.is_discarded()) << text;
    if (!want.is_discarded()) {
      EXPECT_TRUE(SameDocument(lenient, want)) << text;
    }
  }
}

}  // namespace
