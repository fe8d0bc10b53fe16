/*
 * Turns the held value into text by its type; texts are quoted, so "5" differs from the number 5,
 * and 1.5 prints as 1.500000.
 */
#include "delivery/any_value.h"

namespace vuz {

std::string AnyValue::Describe() const {
  struct {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(int64_t n) const { return std::to_string(n); }
    std::string operator()(double n) const { return std::to_string(n); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  } visit;
  return std::visit(visit, value_);
}

}  // namespace vuz
