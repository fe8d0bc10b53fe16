#pragma once
// A value of no fixed type, as scripts and parsed data hand it over: none, a number (integral
// or not) or a text.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace vuz {

class AnyValue {
 public:
  using Storage = std::variant<std::monostate, int64_t, double, std::string>;

  AnyValue() = default;
  AnyValue(std::nullptr_t) {}
  template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
  AnyValue(T n) : value_(static_cast<int64_t>(n)) {}
  AnyValue(double n) : value_(n) {}
  AnyValue(float n) : value_(static_cast<double>(n)) {}
  AnyValue(std::string text) : value_(std::move(text)) {}
  AnyValue(const char* text) : value_(std::string(text)) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
  const Storage& Get() const { return value_; }
  // For error messages.
  std::string Describe() const;

 private:
  Storage value_;
};

}  // namespace vuz
