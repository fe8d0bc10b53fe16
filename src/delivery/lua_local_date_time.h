#pragma once
// A local date-time from a script: the fields of os.date("*t") (year, month, day, hour, min,
// sec), missing ones taken from 1970-01-01 00:00:00.
#include "delivery/local_date_time.h"
#include "lua/converter.h"

namespace lua {

template <>
struct Converter<vuz::LocalDateTime> {
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static vuz::LocalDateTime Check(lua_State* L, int i) {
    if (!lua_istable(L, i)) ThrowExpected(L, i, "date table");
    vuz::LocalDateTime t;
    t.year = Field(L, i, "year", t.year);
    t.month = Field(L, i, "month", t.month);
    t.day = Field(L, i, "day", t.day);
    t.hour = Field(L, i, "hour", t.hour);
    t.minute = Field(L, i, "min", t.minute);
    t.second = Field(L, i, "sec", t.second);
    return t;
  }

 private:
  static int Field(lua_State* L, int table, const char* name, int fallback) {
    lua_getfield(L, table, name);
    int v = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : fallback;
    lua_pop(L, 1);
    return v;
  }
};

}  // namespace lua
