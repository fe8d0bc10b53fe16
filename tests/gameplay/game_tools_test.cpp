/*
 * Checks the static number helpers in GameTools through their results alone, with no scene or
 * script involved. Table rows drive the unit conversion and the refused random ranges, and each
 * row's input is streamed into a failing check so the case can be found. Arithmetic is probed at
 * the two ends of the 64-bit range, held in kMax and kMin.
 */
#include "gameplay/game_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>

namespace {

using vuz::GameTools;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Units change at 1000 (K), 10^4 (M), 10^8 (B) and 10^16 (E), and the digits are the value divided
// by that step with the fraction dropped: 123456 / 10^4 gives 12 M. Negative values come back
// whole with an empty unit.
TEST(GameToolsTest, UnitConvertTableWithItsFloatQuirks) {
  struct Case {
    int64_t v;
    const char* digits;
    const char* unit;
  } cases[] = {
      {0, "0", ""},
      {999, "999", ""},
      {1000, "1", "K"},
      {1500, "1", "K"},
      {9999, "9", "K"},
      {10000, "1", "M"},
      {123456, "12", "M"},
      {-20000, "-20000", ""},
      {(1 << 24) + 1, "1677", "M"},    // the float drops the 1
      {99999999, "1", "B"},            // rounds up to 10^8
      {1000000000000LL, "9999", "B"},  // rounds down below 10^12
      {10000000000000000LL, "1", "E"},
      {kMax, "922", "E"},  // 2^63 saturates instead of wrapping
      {kMax - 100, "922", "E"},
      {kMin, "-9223372036854775808", ""},
  };
  for (auto& c : cases) {
    auto form = GameTools::UnitConvert(c.v);
    EXPECT_EQ(form[0], c.digits) << c.v;
    EXPECT_EQ(form[1], c.unit) << c.v;
  }
}

// Division truncates towards zero, so -7 / 2 is -3, and a zero divisor yields 0. Addition wraps
// past kMax and returns its sum as text.
TEST(GameToolsTest, CompareDivisionAndAdditionAtTheirEdges) {
  EXPECT_FALSE(GameTools::compare(5, 5));
  EXPECT_TRUE(GameTools::compare(6, 5));
  EXPECT_EQ(GameTools::division(7, 2), 3.0f);
  EXPECT_EQ(GameTools::division(-7, 2), -3.0f);
  EXPECT_EQ(GameTools::division(5, 0), 0.0f);
  EXPECT_EQ(GameTools::division(kMin, -1), 9223372036854775808.0f);  // no trap
  EXPECT_EQ(GameTools::addition(kMax, 1), "-9223372036854775808");
  EXPECT_EQ(GameTools::addition(-5, 3), "-2");
}

TEST(GameToolsTest, RandomFunctionDrawsDistinctNumbersInItsRange) {
  for (int round = 0; round < 50; ++round) {
    auto three = GameTools::RandomFunction(3, 5, 10);
    std::set<int32_t> s(three.begin(), three.end());
    ASSERT_EQ(s.size(), 3u);
    EXPECT_GE(*s.begin(), 5);
    EXPECT_LE(*s.rbegin(), 9);
  }
  // The maximum is exclusive: 5 draws from 5 to 10 must use up every value.
  auto all = GameTools::RandomFunction(5, 5, 10);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int32_t>{5, 6, 7, 8, 9}));
  // Two calls in the same instant differ (no shared clock seed).
  EXPECT_NE(GameTools::RandomFunction(20, 0, 1000000), GameTools::RandomFunction(20, 0, 1000000));
  // A huge range costs nothing extra.
  EXPECT_EQ(GameTools::RandomFunction(3, 0, std::numeric_limits<int32_t>::max()).size(), 3u);
  // Asking for nothing is valid even on an empty range; asking for one number there throws.
  EXPECT_TRUE(GameTools::RandomFunction(0, 0, 0).empty());
}

// Row one wants six numbers where 5 to 10 offers five. The second row has room enough but is still
// refused for its negative minimum.
TEST(GameToolsTest, RandomFunctionRefusesRangesThatCannotGiveEnough) {
  struct Case {
    int32_t count, minnum, maxnum;
  } bad[] = {{6, 5, 10}, {1, -1, 10}, {1, 0, 0}, {1, 0, -4}, {1, 10, 5}};
  for (auto& c : bad)
    EXPECT_THROW(GameTools::RandomFunction(c.count, c.minnum, c.maxnum), std::out_of_range)
        << c.count << " " << c.minnum << " " << c.maxnum;
}

}  // namespace
