// Loose conversions, random numbers, ids and time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "delivery/util.h"

namespace vuz {
namespace {

// Checks Util's conversions from loosely typed values, its random ranges, the cutting of ids and
// its clock. The conversions take an AnyValue holding nothing, a number or text, and tell two
// failures apart: unreadable input throws invalid_argument, while a readable number too large for
// the result throws out_of_range. The tests share no fixture and need no order.
TEST(UtilValuesTest, IntAndLong) {
  struct Case {
    AnyValue in;
    int64_t out;
  } cases[] = {
      {AnyValue(), 0},
      {nullptr, 0},
      {42, 42},
      {"17", 17},
      {" -8 ", -8},
      {"+5", 5},
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {7.2, 7},
      {"2147483647", 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Util::Int(c.in), c.out) << c.in.Describe();
    EXPECT_EQ(Util::Long(c.in), c.out) << c.in.Describe();
  }
  // This is 2^53 + 1, which a double cannot hold, so the text must not pass through floating point
  // on its way to the integer.
  EXPECT_EQ(Util::Long("9007199254740993"), 9007199254740993LL);
  EXPECT_EQ(Util::Long(int64_t(-9223372036854775807LL - 1)), -9223372036854775807LL - 1);

  // Text with a fraction is refused although the number 2.5 is accepted and rounded.
  for (AnyValue bad : {AnyValue("abc"), AnyValue(""), AnyValue("3.5"), AnyValue("12x"),
                       AnyValue("+-3"), AnyValue(std::nan(""))}) {
    EXPECT_THROW(Util::Int(bad), std::invalid_argument) << bad.Describe();
    EXPECT_THROW(Util::Long(bad), std::invalid_argument) << bad.Describe();
  }
  for (AnyValue big : {AnyValue("2147483648"), AnyValue(int64_t(1) << 40), AnyValue(3e9)})
    EXPECT_THROW(Util::Int(big), std::out_of_range) << big.Describe();
  for (AnyValue big : {AnyValue("9223372036854775808"), AnyValue(9.3e18)})
    EXPECT_THROW(Util::Long(big), std::out_of_range) << big.Describe();
}

TEST(UtilValuesTest, FloatRoundsToHundredthsHalvesToEven) {
  struct Case {
    AnyValue in;
    float out;
  } cases[] = {
      {"3.14159", 3.14f}, {AnyValue(), 0.f},    {2, 2.f},      {0.125, 0.12f},
      {0.375, 0.38f},     {-0.125, -0.12f},     {1.005, 1.0f}, {" 7.999 ", 8.f},
      {"-1e-3", -0.f},    {1234.567, 1234.57f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Util::Float(c.in), c.out) << c.in.Describe();
  EXPECT_THROW(Util::Float("pi"), std::invalid_argument);
  EXPECT_THROW(Util::Float("1e60"), std::out_of_range);
}

TEST(UtilValuesTest, RandomStaysInItsRange) {
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is excluded for integers, so 5 is the top value here. The float form may
    // return its upper bound.
    int n = Util::Random(3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);
    sawMin |= n == 3;
    sawTop |= n == 5;
    float f = Util::Random(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  EXPECT_EQ(Util::Random(4, 4), 4);
  EXPECT_EQ(Util::Random(1.25f, 1.25f), 1.25f);
}

TEST(UtilValuesTest, UidTakesThePartAfterTheLastUnderscore) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"plain", "plain"}, {"a_b", "b"}, {"a_b_c", "c"}, {"tail_", ""}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(Util::Uid(c.in), c.out) << c.in;
}

TEST(UtilValuesTest, GetTimeIsUnixMilliseconds) {
  using namespace std::chrono;
  int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The two clocks are read at different moments, hence the tolerance of one second.
  EXPECT_NEAR(double(Util::GetTime()), double(now), 1000.0);
}

}  // namespace
}  // namespace vuz
