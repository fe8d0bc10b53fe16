#pragma once
// Checked conversions of command-line values. Each failure is one plain line that names the
// flag, says what was expected and repeats what was given.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vuz {

class UsageError : public std::runtime_error {
 public:
  UsageError(const std::string& flag, const std::string& text)
      : std::runtime_error(flag + ": " + text) {}
};

// A finite number of seconds, 0 or more.
double ParseSeconds(const std::string& flag, const std::string& text);
// A finite number; `expected` is the whole refusal text otherwise.
double ParseNumber(const std::string& flag, const std::string& text, const std::string& expected);
// "HOST:PORT" with a port from 1 to 65535; returned as given.
std::string ParseHostPort(const std::string& flag, const std::string& text);
// A whole number of `unit`, 0 or more, that fits a long.
long ParseCount(const std::string& flag, const std::string& text, const std::string& unit);
// A whole number, negative too, that fits 64 bits.
int64_t ParseInteger(const std::string& flag, const std::string& text);
// One of `words` (given in lower case), in any letter case; returned in lower case.
std::string ParseWord(const std::string& flag, const std::string& text,
                      const std::vector<std::string>& words);

}  // namespace vuz
