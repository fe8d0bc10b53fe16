#pragma once
// A whole-number query parameter of a request, or `fallback` when it is absent or not one.
#include <httplib.h>

#include <cstdint>
#include <string>

namespace devserver {

inline int64_t IntegerParam(const httplib::Request& req, const char* name, int64_t fallback) {
  if (!req.has_param(name)) return fallback;
  try {
    return std::stoll(req.get_param_value(name));
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace devserver
