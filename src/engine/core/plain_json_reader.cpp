/*
 * Reads JSON by recursive descent over one cursor, at_, that only moves forward. Value picks the
 * kind of value from its first character and calls itself for members and items, while String,
 * Number and Literal consume the scalars. The first false ends the whole read: it passes up
 * through each Value to Read, which drops the partly built document, so nothing is undone on the
 * way.
 */
#include "engine/core/plain_json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return c >= low && c <= high;
}

// The length of the well-formed UTF-8 sequence at `s` (the ranges nlohmann's reader accepts),
// or 0.
size_t Utf8Length(std::string_view s) {
  // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end of
  // the text yields 0.
  auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
  unsigned char c = b(0);
  if (c >= 0xC2 && c <= 0xDF) return Continuation(b(1)) ? 2 : 0;
  // After E0 a second byte below A0 would be an overlong form of a shorter sequence; F0 has the
  // same rule with 90.
  if (c == 0xE0) return Continuation(b(1), 0xA0) && Continuation(b(2)) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
    return Continuation(b(1)) && Continuation(b(2)) ? 3 : 0;
  // ED A0 to ED BF would encode the surrogates U+D800 to U+DFFF, hence the lower top of 9F.
  if (c == 0xED) return Continuation(b(1), 0x80, 0x9F) && Continuation(b(2)) ? 3 : 0;
  if (c == 0xF0)
    return Continuation(b(1), 0x90) && Continuation(b(2)) && Continuation(b(3)) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3)
    return Continuation(b(1)) && Continuation(b(2)) && Continuation(b(3)) ? 4 : 0;
  // F4 8F BF BF is U+10FFFF, the last code point.
  if (c == 0xF4)
    return Continuation(b(1), 0x80, 0x8F) && Continuation(b(2)) && Continuation(b(3)) ? 4 : 0;
  return 0;
}

}  // namespace

std::optional<nlohmann::json> PlainJsonReader::Read(std::string_view text) {
  PlainJsonReader r(text);
  nlohmann::json doc;
  r.SkipSpace();
  if (!r.Value(doc, 0)) return std::nullopt;
  r.SkipSpace();
  // Text left after the value, as in "1 2", refuses the whole document.
  if (r.at_ != text.size()) return std::nullopt;
  return doc;
}

nlohmann::json PlainJsonReader::ParseOrDiscarded(std::string_view text) {
  if (auto doc = Read(text)) return std::move(*doc);
  return nlohmann::json::parse(text, nullptr, false);
}

void PlainJsonReader::SkipSpace() {
  while (at_ < text_.size() &&
         (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
    ++at_;
}

bool PlainJsonReader::Literal(std::string_view word) {
  // Only the word itself is matched: in "[nullx]" it succeeds, and the array then fails on 'x',
  // which is neither ',' nor ']'.
  if (text_.substr(at_, word.size()) != word) return false;
  at_ += word.size();
  return true;
}

bool PlainJsonReader::Value(nlohmann::json& out, int depth) {
  if (at_ >= text_.size()) return false;
  switch (text_[at_]) {
    case '{': {
      // The outermost container has depth 0, so 256 nested ones are read and the 257th is refused.
      // This also bounds the recursion.
      if (depth >= kMaxDepth) return false;
      ++at_;
      out = nlohmann::json::object();
      auto& members = *out.get_ptr<nlohmann::json::object_t*>();
      SkipSpace();
      if (At('}')) {
        ++at_;
        return true;
      }
      for (;;) {
        std::string key;
        SkipSpace();
        // A key must follow each comma, so {"a":1,} fails here on the '}'.
        if (!String(key)) return false;
        SkipSpace();
        if (!At(':')) return false;
        ++at_;
        SkipSpace();
        nlohmann::json value;
        if (!Value(value, depth + 1)) return false;
        members[std::move(key)] = std::move(value);  // the last of repeated keys, as nlohmann
        SkipSpace();
        if (At('}')) {
          ++at_;
          return true;
        }
        if (!At(',')) return false;
        ++at_;
      }
    }
    case '[': {
      if (depth >= kMaxDepth) return false;
      ++at_;
      out = nlohmann::json::array();
      auto& items = *out.get_ptr<nlohmann::json::array_t*>();
      SkipSpace();
      if (At(']')) {
        ++at_;
        return true;
      }
      for (;;) {
        SkipSpace();
        items.emplace_back();
        // The item is built in place. The reference holds during the call because items grows only
        // after it returns. In [1,] the ']' reaches Number, which refuses it.
        if (!Value(items.back(), depth + 1)) return false;
        SkipSpace();
        if (At(']')) {
          ++at_;
          return true;
        }
        if (!At(',')) return false;
        ++at_;
      }
    }
    case '"': {
      std::string s;
      if (!String(s)) return false;
      out = std::move(s);
      return true;
    }
    case 't':
      // Set before the word is checked; on a mismatch the false result makes Read discard it.
      out = true;
      return Literal("true");
    case 'f':
      out = false;
      return Literal("false");
    case 'n':
      out = nullptr;
      return Literal("null");
    default:
      return Number(out);
  }
}

bool PlainJsonReader::String(std::string& out) {
  if (!At('"')) return false;
  size_t start = ++at_;
  while (at_ < text_.size()) {
    auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') {
      // With no escapes let through, the bytes between the quotes are the string's value as they
      // stand.
      out.assign(text_.substr(start, at_ - start));
      ++at_;
      return true;
    }
    if (c < 0x20 || c == '\\') return false;  // a fault, or an escape: nlohmann's to read
    if (c < 0x80) {
      ++at_;
      continue;
    }
    size_t n = Utf8Length(text_.substr(at_));
    if (n == 0) return false;
    at_ += n;
  }
  return false;
}

// nlohmann's types: a whole number without a sign is unsigned, with one signed, and one with
// a fraction or an exponent a double (correctly rounded, as strtod).
bool PlainJsonReader::Number(nlohmann::json& out) {
  size_t start = at_;
  bool negative = At('-');
  if (negative) ++at_;
  if (at_ >= text_.size() || !Digit(text_[at_])) return false;
  if (text_[at_] == '0') {
    ++at_;
    // A leading zero must stand alone: "0" and "0.5" pass, "01" does not.
    if (at_ < text_.size() && Digit(text_[at_])) return false;
  } else {
    while (at_ < text_.size() && Digit(text_[at_])) ++at_;
  }
  bool whole = true;
  if (At('.')) {
    whole = false;
    ++at_;
    if (at_ >= text_.size() || !Digit(text_[at_])) return false;
    while (at_ < text_.size() && Digit(text_[at_])) ++at_;
  }
  if (At('e') || At('E')) {
    whole = false;
    ++at_;
    if (At('+') || At('-')) ++at_;
    if (at_ >= text_.size() || !Digit(text_[at_])) return false;
    while (at_ < text_.size() && Digit(text_[at_])) ++at_;
  }
  const char* first = text_.data() + start;
  const char* last = text_.data() + at_;
  if (whole && negative) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return false;
    out = v;
  } else if (whole) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // 18446744073709551615 still fits; one more overflows and goes to nlohmann's parser, which
    // reads it as a double.
    if (ec != std::errc() || end != last) return false;
    out = v;
  } else {
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // from_chars reports 1e999 as out of range, so that text too is left to nlohmann's parser,
    // which raises the error.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    out = v;
  }
  return true;
}

}  // namespace engine
