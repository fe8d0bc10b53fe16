// Build tool: compiles the binding layer's support scripts to LuaJIT bytecode (line
// information kept, so errors still name file and line) and writes them into a C++ source as
// (name, bytes) pairs. Loading bytecode skips the parser at every start.
// Usage: embed_scripts OUT.cpp SCRIPT.lua...
#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int Append(lua_State*, const void* data, size_t size, void* out) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  return 0;
}

std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.rfind(".lua"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: embed_scripts OUT.cpp SCRIPT.lua...\n");
    return 2;
  }
  std::ostringstream body, entries;
  body << "#include <string_view>\n#include <utility>\nnamespace lua_support {\n"
          "extern const std::pair<std::string_view, std::string_view> kScripts[];\n"
          "extern const int kScriptCount;\n";
  lua_State* L = luaL_newstate();
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "embed_scripts: cannot read %s\n", argv[i]);
      return 1;
    }
    const std::string name = BaseName(argv[i]);
    const std::string chunk = "@" + name + ".lua";  // the name the loader gives it
    const std::string source = text.str();
    if (luaL_loadbuffer(L, source.data(), source.size(), chunk.c_str()) != 0) {
      std::fprintf(stderr, "embed_scripts: %s\n", lua_tostring(L, -1));
      return 1;
    }
    std::string code;
    lua_dump(L, &Append, &code);
    lua_pop(L, 1);
    // Every byte as a hex escape, so that no escape runs into the next character.
    body << "static const char s_" << count << "[] = \"";
    static const char kHex[] = "0123456789abcdef";
    for (unsigned char c : code) body << "\\x" << kHex[c >> 4] << kHex[c & 15];
    body << "\";\n";
    entries << "  {\"" << name << "\", std::string_view(s_" << count << ", sizeof(s_" << count
            << ") - 1)},\n";
    ++count;
  }
  lua_close(L);
  if (count == 0) entries << "  {\"\", \"\"},\n";
  body << "const std::pair<std::string_view, std::string_view> kScripts[] = {\n"
       << entries.str() << "};\nconst int kScriptCount = " << count << ";\n}\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << body.str();
  out.close();
  if (!out) {
    std::fprintf(stderr, "embed_scripts: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
