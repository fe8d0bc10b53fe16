#pragma once
// Operations on 64-bit game numbers (hit points, attack values) and a draw of distinct
// random numbers. No state; scripts may also make an instance.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vuz {

class GameTools {
 public:
  // The short-number form: digits and unit ("K", "M", "B", "T", "E" or "").
  static std::array<std::string, 2> UnitConvert(int64_t val);
  static bool compare(int64_t a, int64_t b) { return a > b; }
  // The truncated quotient as a float; 0 for a zero divisor.
  static float division(int64_t a, int64_t b);
  // The wrapped 64-bit sum in decimal.
  static std::string addition(int64_t a, int64_t b);
  // `count` distinct numbers from minnum..maxnum-1 in random order. Throws
  // std::out_of_range when the range cannot give that many.
  static std::vector<int32_t> RandomFunction(int32_t count, int32_t minnum, int32_t maxnum);
};

}  // namespace vuz
