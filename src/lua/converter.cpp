/*
 * Builds the error texts for rejected script values and carries 64-bit integers across as decimal
 * text, because a double is exact for every whole number only up to 2^53.
 */
#include "lua/converter.h"

#include <charconv>
#include <cstdio>

#include "lua/object_box.h"

namespace lua {

std::string TypeNameAt(lua_State* L, int index) {
  if (auto* cls = BoxClass(L, index)) return cls->name;
  return lua_typename(L, lua_type(L, index));
}

void ThrowExpected(lua_State* L, int index, std::string_view expected) {
  throw ConversionError("expected " + std::string(expected) + ", got " + TypeNameAt(L, index));
}

void ThrowNotAnInt(double d, bool whole) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", d);
  throw ConversionError("number " + std::string(buf) +
                        (whole ? " is out of range" : " is not a whole number"));
}

void PushInt64(lua_State* L, int64_t v) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  lua_pushlstring(L, buf, r.ptr - buf);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use: "12a" yields 12 with the pointer at
  // 'a', so only a parse that reaches the end counts.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

int64_t CheckInt64(lua_State* L, int i) {
  int t = lua_type(L, i);
  if (t == LUA_TNUMBER) {
    // NaN fails the first test because it differs from itself; infinities pass it and fail the
    // range test, which also keeps the cast defined.
    double d = lua_tonumber(L, i);
    // 2^63 itself does not fit; every double below it that is whole does.
    if (d != std::trunc(d) || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
      throw ConversionError("number " + std::to_string(d) + " is not a 64-bit integer");
    return static_cast<int64_t>(d);
  }
  if (t == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    if (auto v = ParseInt64(std::string_view(s, n))) return *v;
    throw ConversionError("\"" + std::string(s, n) + "\" is not a 64-bit integer in decimal");
  }
  ThrowExpected(L, i, "integer or decimal text");
}

}  // namespace lua
