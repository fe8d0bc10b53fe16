#include "engine/text/compact_json.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;

// Whether none of eight bytes needs escaping: all printable ASCII other than '"' and '\\'.
// Each test is exact for the word as a whole (it may misplace which byte failed).
inline bool PlainWord(uint64_t w) {
  auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  return !((w & kHighs) | ((w - 0x20 * kOnes) & ~w & kHighs) | hasZero(w ^ ('"' * kOnes)) |
           hasZero(w ^ ('\\' * kOnes)));
}

inline uint64_t Word(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
inline uint64_t Half(const unsigned char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// How many bytes from `p` (at most `n`, in whole blocks) go out unchanged. Most texts are
// mostly plain, so this is tested a block at a time: sixteen bytes with SSE2, else eight.
size_t PlainPrefix(const unsigned char* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20), quote = _mm_set1_epi8('"'),
                backslash = _mm_set1_epi8('\\');
  // Signed, bytes of 0x80 and above are below the space too.
  auto special = [&](size_t at) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return _mm_or_si128(_mm_cmplt_epi8(x, space),
                        _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)));
  };
  // Two blocks a step for long texts; the step that fails is looked at block by block.
  for (; i + 32 <= n; i += 32)
    if (_mm_movemask_epi8(_mm_or_si128(special(i), special(i + 16)))) break;
  for (; i + 16 <= n; i += 16)
    if (_mm_movemask_epi8(special(i))) return i;
#endif
  for (; i + 8 <= n; i += 8)
    if (!PlainWord(Word(p + i))) return i;
  return i;
}

// Whether the `k` bytes at `p`, fewer than eight, are all plain: one word of overlapping
// reads rather than a byte at a time, since most keys are shorter than a block.
inline bool PlainTail(const unsigned char* p, size_t k) {
  if (k >= 4) return PlainWord(Half(p) | Half(p + k - 4) << 32);
  if (k == 0) return true;
  return PlainWord(uint64_t(p[0]) | uint64_t(p[k / 2]) << 8 | uint64_t(p[k - 1]) << 16 |
                   0x6161616161000000u);  // padded with 'a'
}

// A copy of up to sixteen bytes as two overlapping words, since a call of memcpy costs
// about as much as the text of a short key.
inline void CopyText(char* o, const unsigned char* s, size_t n) {
  if (n > 16) {
    std::memcpy(o, s, n);
  } else if (n >= 8) {
    uint64_t a = Word(s), b = Word(s + n - 8);
    std::memcpy(o, &a, 8);
    std::memcpy(o + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a = uint32_t(Half(s)), b = uint32_t(Half(s + n - 4));
    std::memcpy(o, &a, 4);
    std::memcpy(o + n - 4, &b, 4);
  } else if (n > 0) {
    o[0] = char(s[0]);
    o[n / 2] = char(s[n / 2]);
    o[n - 1] = char(s[n - 1]);
  }
}

// Writes into a string through a cursor: the string's own appends are calls into the
// standard library, one per character here. The string is kept longer than the text while
// writing and cut to it at the end.
class Sink {
 public:
  // Writes from `start`; what the string holds after it is room to write over.
  Sink(std::string& s, size_t start) : s_(s), n_(start) {}
  ~Sink() { s_.resize(n_); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  void Put(char c) {
    *Room(1) = c;
    ++n_;
  }
  void Put(const char* p, size_t k) {
    std::memcpy(Room(k), p, k);
    n_ += k;
  }
  template <size_t N>
  void Put(const char (&literal)[N]) {
    Put(literal, N - 1);
  }
  // Room for `k` more bytes at the cursor.
  char* Room(size_t k) {
    if (s_.size() - n_ < k) [[unlikely]]
      Grow(k);
    return s_.data() + n_;
  }
  void Advance(size_t k) { n_ += k; }

 private:
  [[gnu::noinline]] void Grow(size_t k) { s_.resize(std::max(s_.size() * 2, n_ + k + 64)); }

  std::string& s_;
  size_t n_;
};

void WriteString(const std::string& text, Sink& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t first = PlainPrefix(s, n);
  // Fewer than eight left means no block failed; then the common case is nothing to escape.
  if (n - first < 8 && PlainTail(s + first, n - first)) {
    char* o = out.Room(n + 2);
    o[0] = '"';
    CopyText(o + 1, s, n);
    o[n + 1] = '"';
    out.Advance(n + 2);
    return;
  }
  out.Put('"');
  size_t run = 0;  // start of the bytes that go out unchanged
  for (size_t i = first; i < n;) {
    i += PlainPrefix(s + i, n - i);
    if (i == n) break;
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
    out.Put(text.data() + run, i - run);
    switch (c) {
      case '"':
        out.Put("\\\"");
        break;
      case '\\':
        out.Put("\\\\");
        break;
      case '\b':
        out.Put("\\b");
        break;
      case '\f':
        out.Put("\\f");
        break;
      case '\n':
        out.Put("\\n");
        break;
      case '\r':
        out.Put("\\r");
        break;
      case '\t':
        out.Put("\\t");
        break;
      default:
        if (c < 0x20) {
          out.Put("\\u00");
          out.Put(kHex[c >> 4]);
          out.Put(kHex[c & 15]);
        } else {
          out.Put("\xEF\xBF\xBD");
        }
    }
    i += skip;
    run = i;
  }
  out.Put(text.data() + run, n - run);
  out.Put('"');
}

// Walks the library's containers directly: its iterators cost more than the writing here.
void Write(const Json& v, Sink& out) {
  switch (v.type()) {
    case Json::value_t::object: {
      const auto& members = *v.get_ptr<const Json::object_t*>();
      char open = '{';
      for (const auto& [key, value] : members) {
        out.Put(open);
        open = ',';
        WriteString(key, out);
        out.Put(':');
        Write(value, out);
      }
      if (open == '{') out.Put('{');
      out.Put('}');
      return;
    }
    case Json::value_t::array: {
      const auto& elements = *v.get_ptr<const Json::array_t*>();
      char open = '[';
      for (const Json& e : elements) {
        out.Put(open);
        open = ',';
        Write(e, out);
      }
      if (open == '[') out.Put('[');
      out.Put(']');
      return;
    }
    case Json::value_t::string:
      WriteString(*v.get_ptr<const Json::string_t*>(), out);
      return;
    case Json::value_t::number_integer: {
      char* o = out.Room(24);
      out.Advance(size_t(std::to_chars(o, o + 24, *v.get_ptr<const int64_t*>()).ptr - o));
      return;
    }
    case Json::value_t::number_unsigned: {
      char* o = out.Room(24);
      out.Advance(size_t(std::to_chars(o, o + 24, *v.get_ptr<const uint64_t*>()).ptr - o));
      return;
    }
    case Json::value_t::boolean:
      if (*v.get_ptr<const bool*>())
        out.Put("true");
      else
        out.Put("false");
      return;
    case Json::value_t::null:
      out.Put("null");
      return;
    default: {  // floats and binary: the library's own form
      std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
      out.Put(text.data(), text.size());
    }
  }
}

}  // namespace

std::string CompactJson::Write(const nlohmann::ordered_json& value) {
  std::string out;
  CompactJson::WriteInto(value, out);
  return out;
}

void CompactJson::WriteInto(const nlohmann::ordered_json& value, std::string& out) {
  Sink sink(out, 0);
  engine::Write(value, sink);
}

}  // namespace engine
