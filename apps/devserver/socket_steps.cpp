/*
 * Turns script text into the list of steps a socket session runs. ParseSocketSteps cuts the text
 * into lines, drops comments, splits at ';' and hands each trimmed step to ParseStep, which
 * chooses the kind by the first word and appends one entry. Messages get their length prefix here,
 * so a session only has to queue bytes. Parsing stops at the first bad step, with the earlier ones
 * already in the list.
 */
#include "socket_steps.h"

#include <cctype>
#include <limits>
#include <sstream>

namespace devserver {
namespace {

// Skips whitespace even inside a pair, so "0102", "01 02" and "0 102" all give bytes 1 and 2.
// Empty text succeeds and adds nothing.
bool ParseHex(const std::string& text, std::vector<uint8_t>* out) {
  std::string digits;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  if (digits.size() % 2 != 0) return false;
  for (size_t i = 0; i < digits.size(); i += 2)
    out->push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return true;
}

bool ParseCount(const std::string& text, int64_t max, int64_t* out) {
  // Eighteen digits always fit in 64 bits, so stoll cannot overflow and throw.
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *out = std::stoll(text);
  return *out <= max;
}

// Callers keep the payload within 65535 bytes, since only two length bytes are written, low one
// first: 300 becomes 44, 1.
void PutFrame(const std::vector<uint8_t>& payload, std::vector<uint8_t>* out) {
  out->push_back(static_cast<uint8_t>(payload.size()));
  out->push_back(static_cast<uint8_t>(payload.size() >> 8));
  out->insert(out->end(), payload.begin(), payload.end());
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool ParseStep(const std::string& step, std::vector<SocketStep>* steps) {
  std::string word = step.substr(0, step.find(' '));
  std::string rest = word.size() < step.size() ? Trim(step.substr(word.size())) : "";
  using Kind = SocketStep::Kind;
  SocketStep s{Kind::Queue, {}, -1};
  if (word == "send") {
    std::string id = rest.substr(0, rest.find(' '));
    // Drops just the one space after the ID: "send 7  hi" with two spaces sends " hi".
    std::string text = id.size() < rest.size() ? rest.substr(id.size() + 1) : "";
    int64_t n = 0;
    // The ID takes two bytes of the payload, which leaves 65535 - 2 = 65533 for the text.
    if (!ParseCount(id, 65535, &n) || text.size() > 65533) return false;
    std::vector<uint8_t> payload = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    payload.insert(payload.end(), text.begin(), text.end());
    PutFrame(payload, &s.bytes);
  } else if (word == "sendhex") {
    std::vector<uint8_t> payload;
    if (!ParseHex(rest, &payload) || payload.size() > 65535) return false;
    PutFrame(payload, &s.bytes);
  } else if (word == "raw") {
    if (!ParseHex(rest, &s.bytes)) return false;
  } else if (word == "write" || word == "pause" || word == "echo") {
    s.kind = word == "write" ? Kind::Write : word == "pause" ? Kind::Pause : Kind::Echo;
    bool needsCount = s.kind == Kind::Pause;
    // Left out, the count stays -1, meaning no limit, for write and echo; for pause the empty text
    // goes to ParseCount, which rejects it.
    if (!rest.empty() || needsCount)
      if (!ParseCount(rest, std::numeric_limits<int32_t>::max(), &s.count)) return false;
  } else if (word == "close" || word == "reset") {
    if (!rest.empty()) return false;
    s.kind = word == "close" ? Kind::Close : Kind::Reset;
  } else {
    return false;
  }
  steps->push_back(std::move(s));
  return true;
}

}  // namespace

bool ParseSocketSteps(const std::string& text, std::vector<SocketStep>* steps, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Comments go before the split at ';', so "write 2 # x; close" holds only the write step.
    line = line.substr(0, line.find('#'));
    std::istringstream parts(line);
    std::string step;
    while (std::getline(parts, step, ';')) {
      step = Trim(step);
      if (step.empty()) continue;
      if (!ParseStep(step, steps)) {
        *error = "bad socket step: " + step;
        return false;
      }
    }
  }
  return true;
}

}  // namespace devserver
