/*
 * Turns the text of a command-line value into a number, address or word, or throws UsageError. A
 * value counts only if the conversion consumes the whole text, so "12x" is refused, not read as
 * 12. ParseSeconds builds on ParseNumber and ParseHostPort on ParseCount, adding their own range
 * checks and wording.
 */
#include "option_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vuz {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

double ParseNumber(const std::string& flag, const std::string& text, const std::string& expected) {
  // strtod also skips leading blanks; a value is taken only as the whole text.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
    throw UsageError(flag, expected);
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) throw UsageError(flag, expected);
  return value;
}

double ParseSeconds(const std::string& flag, const std::string& text) {
  const std::string expected = "expected a number of seconds, 0 or more, got " + text;
  char* end = nullptr;
  // Tried here first just to give nan, inf and an overflowing "1e999" a message of their own;
  // ParseNumber then repeats the conversion with its stricter checks.
  double value = std::strtod(text.c_str(), &end);
  // nan and inf would never be reached, so the run would never end.
  if (!text.empty() && end == text.c_str() + text.size() && !std::isfinite(value))
    throw UsageError(flag, "expected a finite number of seconds, got " + text);
  value = ParseNumber(flag, text, expected);
  if (value < 0) throw UsageError(flag, expected);
  return value;
}

std::string ParseHostPort(const std::string& flag, const std::string& text) {
  const std::string expected = "expected HOST:PORT, for example 127.0.0.1:8765, got " + text;
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || text.find_first_of("/?# ") != std::string::npos)
    throw UsageError(flag, expected);
  long port = 0;
  try {
    port = ParseCount(flag, text.substr(colon + 1), "");
  } catch (const UsageError&) {
    // ParseCount's message speaks of a whole number, so it is replaced by the one that shows the
    // HOST:PORT form.
    throw UsageError(flag, expected);
  }
  if (port < 1 || port > 65535) throw UsageError(flag, expected);
  return text;
}

long ParseCount(const std::string& flag, const std::string& text, const std::string& unit) {
  long value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  // Too large and too small both give result_out_of_range; the sign tells them apart, so a huge
  // negative number gets the "whole number" message below. from_chars takes neither leading blanks
  // nor "+".
  if (ec == std::errc::result_out_of_range && first != last && *first != '-')
    throw UsageError(flag, "too many " + unit + ", got " + text);
  if (ec != std::errc() || ptr != last || value < 0 || text.empty())
    throw UsageError(flag, "expected a whole number of " + unit + ", got " + text);
  return value;
}

int64_t ParseInteger(const std::string& flag, const std::string& text) {
  int64_t value = 0;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, value);
  if (ec != std::errc() || ptr != last || text.empty())
    throw UsageError(flag, "expected a whole number that fits 64 bits, got " + text);
  return value;
}

std::string ParseWord(const std::string& flag, const std::string& text,
                      const std::vector<std::string>& words) {
  std::string lower = Lower(text);
  if (std::find(words.begin(), words.end(), lower) != words.end()) return lower;
  std::string list;
  // Three words a, b, c are listed as "a, b or c".
  for (size_t i = 0; i < words.size(); ++i)
    list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  throw UsageError(flag, "expected " + list + ", got " + text);
}

}  // namespace vuz
