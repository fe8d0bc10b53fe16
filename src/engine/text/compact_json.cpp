#include "engine/text/compact_json.h"

#include <charconv>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The UTF-8 sequence at `s[i]` (i < n, s[i] >= 0x80): its length, and whether it is well formed.
// An ill-formed one is its maximal subpart (a lead byte and the continuation bytes that could
// still have made a character), at least one byte, replaced by one U+FFFD.
struct Utf8Run {
  size_t length;
  bool valid;
};
Utf8Run Utf8At(const unsigned char* s, size_t i, size_t n) {
  unsigned char c = s[i];
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return {1, false};
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= n) return {k, false};
    unsigned char d = s[i + k];
    bool ok = k == 1 ? (d >= lo && d <= hi) : (d & 0xC0) == 0x80;
    if (!ok) return {k, false};
  }
  return {need + 1, true};
}

void WriteString(const std::string& text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  out.push_back('"');
  size_t run = 0;  // start of the bytes that go out unchanged
  for (size_t i = 0; i < n;) {
    unsigned char c = s[i];
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    size_t skip = 1;
    if (c >= 0x80) {
      Utf8Run r = Utf8At(s, i, n);
      if (r.valid) {
        i += r.length;
        continue;
      }
      skip = r.length;
    }
    out.append(text, run, i - run);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out += "\xEF\xBF\xBD";
        }
    }
    i += skip;
    run = i;
  }
  out.append(text, run, n - run);
  out.push_back('"');
}

void Write(const Json& v, std::string& out) {
  switch (v.type()) {
    case Json::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        WriteString(it.key(), out);
        out.push_back(':');
        Write(it.value(), out);
      }
      out.push_back('}');
      return;
    }
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const Json& e : v) {
        if (!first) out.push_back(',');
        first = false;
        Write(e, out);
      }
      out.push_back(']');
      return;
    }
    case Json::value_t::string:
      WriteString(v.get_ref<const std::string&>(), out);
      return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      char buf[24];
      auto r = v.is_number_unsigned() ? std::to_chars(buf, buf + sizeof buf, v.get<uint64_t>())
                                      : std::to_chars(buf, buf + sizeof buf, v.get<int64_t>());
      out.append(buf, r.ptr);
      return;
    }
    default:  // floats, booleans, null, binary: the library's own form
      out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string CompactJson::Write(const nlohmann::ordered_json& value) {
  std::string out;
  out.reserve(256);
  engine::Write(value, out);
  return out;
}

}  // namespace engine
