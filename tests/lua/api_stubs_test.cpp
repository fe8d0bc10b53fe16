// The committed editor stubs are Lua that the runtime compiles (an editor would reject a stub
// with a keyword for a parameter name or a misplaced "..."); they are only compiled, never run,
// so the real class tables stay as they are. Every type they name is defined in them, and
// every function the support scripts define is described.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "lua_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using ApiStubsTest = luatest::LuaTest;

std::map<std::string, std::string> Stubs() {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(fs::path(VUZ_SOURCE_DIR) / "docs/lua-stubs")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    out[entry.path().filename().string()] = text.str();
  }
  return out;
}

TEST_F(ApiStubsTest, EveryCommittedStubCompiles) {
  auto stubs = Stubs();
  ASSERT_FALSE(stubs.empty()) << "no stubs found";
  for (const auto& [name, text] : stubs) {
    std::string chunk = "@" + name;
    lua_State* L = state.L();
    int rc = luaL_loadbuffer(L, text.data(), text.size(), chunk.c_str());
    EXPECT_EQ(rc, 0) << (rc ? lua_tostring(L, -1) : "");
    lua_pop(L, 1);
  }
}

// The type names in one annotation's type text: identifiers that are neither a parameter name
// of a `fun(name: type)` nor inside a `literal` or "literal".
void TypeNames(const std::string& type, std::set<std::string>* out) {
  static const std::regex token(R"(`[^`]*`|"[^"]*"|[A-Za-z_][A-Za-z0-9_.]*\s*:?)");
  for (std::sregex_iterator it(type.begin(), type.end(), token), end; it != end; ++it) {
    std::string t = it->str();
    if (t[0] == '`' || t[0] == '"' || t.back() == ':') continue;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t != "fun") out->insert(t);
  }
}

TEST_F(ApiStubsTest, EveryTypeTheStubsNameIsDefinedInThem) {
  std::set<std::string> defined = {"nil",     "any",      "boolean", "number",
                                   "integer", "string",   "table",   "function",
                                   "thread",  "userdata", "self",    "lightuserdata"};
  std::map<std::string, std::string> used;  // type -> where
  static const std::regex def(R"(^---@(class|enum|alias)\s+([A-Za-z_][A-Za-z0-9_.]*))");
  static const std::regex generic(R"(^---@generic\s+([A-Za-z_]\w*))");
  // The type part of each annotation that names types.
  static const std::regex named(R"(^---@(?:param|field)\s+\S+\s+(.*?)(?:\s+#.*)?$)");
  static const std::regex bare(R"(^---@(?:return|type|overload)\s+(.*?)(?:\s+#.*)?$)");
  static const std::regex op(R"(^---@operator\s+\w+(.*)$)");
  static const std::regex base(R"(^---@class\s+\S+\s*:\s*(.*)$)");
  for (const auto& [file, text] : Stubs()) {
    std::istringstream lines(text);
    std::set<std::string> generics;
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
      ++n;
      std::smatch m;
      if (std::regex_search(line, m, def)) defined.insert(m[2]);
      if (std::regex_search(line, m, generic)) generics.insert(m[1]);
      std::string type;
      if (std::regex_search(line, m, named) || std::regex_search(line, m, bare) ||
          std::regex_search(line, m, op) || std::regex_search(line, m, base))
        type = m[1];
      std::set<std::string> names;
      TypeNames(type, &names);
      for (const std::string& t : names)
        if (!generics.count(t)) used.emplace(t, file + ":" + std::to_string(n));
      if (line.rfind("function ", 0) == 0) generics.clear();
    }
  }
  for (const auto& [type, where] : used)
    EXPECT_TRUE(defined.count(type))
        << where << " names the type " << type << ", which no stub defines";
}

// What the support scripts define at run time, against the functions Support.lua describes.
TEST_F(ApiStubsTest, SupportStubDescribesEveryFunctionOfTheSupportScripts) {
  auto stubs = Stubs();
  ASSERT_TRUE(stubs.count("Support.lua"));
  const std::string& stub = stubs["Support.lua"];
  // Game scripts get no debug.getupvalue; the test reads the methods' table through its own.
  lua_pushcfunction(state.L(), [](lua_State* L) -> int {
    const char* name = lua_getupvalue(L, 1, int(luaL_checkinteger(L, 2)));
    if (!name) return 0;
    lua_pushstring(L, name);
    lua_insert(L, -2);
    return 2;
  });
  lua_setglobal(state.L(), "testGetupvalue");
  auto names = Run(R"(
    local out = {}
    local function scan(prefix, t, sep)
      for k, v in pairs(t) do
        if type(v) == "function" and type(k) == "string" and not k:match("^__") then
          out[#out + 1] = prefix .. sep .. k
        end
      end
    end
    for _, name in ipairs({"Vector2", "Vector3", "Color", "Quaternion"}) do
      scan(name, _G[name], ".")
    end
    -- An event's methods sit on EventObject beside New.
    for k, v in pairs(EventObject) do
      if type(v) == "function" and not k:match("^__") then
        out[#out + 1] = "EventObject" .. (k == "New" and "." or ":") .. k
      end
    end
    -- Instance methods live in a table the metatable's __index reads.
    for _, name in ipairs({"Vector2", "Vector3"}) do
      local index = getmetatable(_G[name].New()).__index
      for i = 1, 10 do
        local up, value = testGetupvalue(index, i)
        if up == "methods" then scan(name, value, ":") end
      end
    end
    local stock = {create = 1, resume = 1, running = 1, status = 1, wrap = 1, yield = 1,
                   isyieldable = 1}
    for k, v in pairs(coroutine) do
      if not stock[k] and type(v) == "function" then out[#out + 1] = "coroutine." .. k end
    end
    for _, g in ipairs({"WaitForSeconds", "WaitForFixedUpdate", "WaitForEndOfFrame", "Yield",
                        "StopCoroutine", "WrapLuaCoroutine"}) do
      if type(_G[g]) == "function" then out[#out + 1] = g end
    end
    return table.concat(out, " ")
  )");
  ASSERT_TRUE(names && !names->empty());
  std::istringstream list((*names)[0].String());
  int seen = 0;
  for (std::string fn; list >> fn; ++seen) {
    EXPECT_TRUE(stub.find("function " + fn + "(") != std::string::npos)
        << "Support.lua does not describe " << fn;
  }
  EXPECT_GT(seen, 20) << "the support scripts' functions were not found";
}

}  // namespace
