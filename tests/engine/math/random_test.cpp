/*
 * Checks that the generator repeats its draws after a reseed and keeps to its range rules, which
 * differ between the integer and the float overload.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using engine::Random;

TEST(RandomTest, ReseedRepeatsTheSameDrawsForEveryCaller) {
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 5; ++i) v.push_back(float(Random::Range(1, 100)));
    v.push_back(Random::Range(-200.0f, 199.0f));
    return v;
  };
  Random::InitState(-12345);
  // Five integers and then a float, so the seed has to fix the draws of both overloads.
  auto first = draw();
  Random::InitState(-12345);
  EXPECT_EQ(draw(), first);
}

TEST(RandomTest, RangesAndTheirEdges) {
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(Random::Range(2, 5));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));  // maximum excluded
  EXPECT_EQ(Random::Range(7, 7), 7);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(Random::Range(9, 3), 9);
  // The span is 2^32 - 1, which does not fit in an int.
  int wide = Random::Range(INT_MIN, INT_MAX);  // no overflow in the span
  EXPECT_LT(wide, INT_MAX);
  for (int i = 0; i < 200; ++i) {
    float f = Random::Range(1.0f, -1.0f);  // either order
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
}

}  // namespace
