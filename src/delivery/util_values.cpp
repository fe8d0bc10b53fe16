// Util's value conversions, random numbers and time.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "delivery/util.h"
#include "engine/math/random.h"

namespace vuz {
namespace {

// The view returned points into `s`, so it is good only as long as the caller's text lives. Blank
// text gives an empty view.
std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  std::string_view t = Trim(text);
  // from_chars takes no leading plus, so one is dropped and " +5 " parses as 5. The plus stays
  // before a minus, so "+-5" fails instead of becoming -5.
  if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
  if (t.empty()) return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  // from_chars reports overflow even when other characters follow the digits, so an overlong
  // number raises here before the whole-text test below.
  if (ec == std::errc::result_out_of_range) throw std::out_of_range("out of range");
  return ec == std::errc() && end == t.data() + t.size();
}

template <class I>
I ToIntegral(const AnyValue& o, const char* fn) {
  auto bad = [&](const char* why) {
    return std::invalid_argument(std::string(fn) + ": " + o.Describe() + " " + why);
  };
  auto range = [&] {
    return std::out_of_range(std::string(fn) + ": " + o.Describe() + " is out of range");
  };
  const auto& v = o.Get();
  // An empty value counts as 0, while blank text is refused further down.
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (auto* n = std::get_if<int64_t>(&v)) {
    if (*n < std::numeric_limits<I>::min() || *n > std::numeric_limits<I>::max()) throw range();
    return static_cast<I>(*n);
  }
  if (auto* d = std::get_if<double>(&v)) {
    if (!std::isfinite(*d)) throw bad("is not a finite number");
    // Rounding comes before the bounds test because it can cross a bound: for 32 bits,
    // 2147483647.5 becomes 2147483648 and is refused, while -2147483648.5 becomes -2147483648 and
    // passes.
    double r = std::nearbyint(*d);  // the default rounding mode takes halves to even
    // The upper bound of int64 is not a double; compare against 2^63 itself.
    if (r < double(std::numeric_limits<I>::min()) || r >= -double(std::numeric_limits<I>::min()))
      throw range();
    return static_cast<I>(r);
  }
  I out{};
  try {
    // The invalid_argument from bad() passes the handler below, which only rewords an overflow
    // with the function's name and the value. Text is not rounded: "2.5" leaves ".5" unread and is
    // refused.
    if (!ParseWhole(std::get<std::string>(v), out)) throw bad("is not an integer text");
  } catch (const std::out_of_range&) {
    throw range();
  }
  return out;
}

}  // namespace

int32_t Util::Int(const AnyValue& o) {
  return ToIntegral<int32_t>(o, "Int");
}
int64_t Util::Long(const AnyValue& o) {
  return ToIntegral<int64_t>(o, "Long");
}

// An empty value keeps the initial 0. Otherwise the value becomes a float first and is then
// rounded to hundredths: 0.125 gives 12.5, then 12, then 0.12, while 0.375 gives 0.38.
float Util::Float(const AnyValue& o) {
  float f = 0;
  const auto& v = o.Get();
  if (auto* n = std::get_if<int64_t>(&v)) {
    f = static_cast<float>(*n);
  } else if (auto* d = std::get_if<double>(&v)) {
    f = static_cast<float>(*d);
  } else if (auto* s = std::get_if<std::string>(&v)) {
    try {
      if (!ParseWhole(*s, f))
        throw std::invalid_argument("Float: " + o.Describe() + " is not a number");
    } catch (const std::out_of_range&) {
      throw std::out_of_range("Float: " + o.Describe() + " is out of range");
    }
  }
  // Text such as "inf" or "nan" parses as a float, and such values are returned unrounded.
  if (!std::isfinite(f)) return f;
  // A float times 100 is exact in a double, so true halves stay halves.
  return static_cast<float>(std::nearbyint(double(f) * 100.0) / 100.0);
}

// On the engine's shared generator, so that a reseed elsewhere governs these draws too.
int Util::Random(int min, int max) {
  return engine::Random::Range(min, max);
}

float Util::Random(float min, float max) {
  return engine::Random::Range(min, max);
}

int64_t Util::GetTime() {
  using namespace std::chrono;
  // The system clock can be set back, so a later call may return a smaller number.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace vuz
