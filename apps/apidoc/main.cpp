// vuzozez-apidoc --out DIR | --check DIR: writes the script API reference (DIR/script-api.md),
// the editor stubs (DIR/lua-stubs/*.lua) and the content format (DIR/content-format.md) from
// the class registrations, or checks that the copies in DIR are what the code registers.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "content_format.h"
#include "lua/api_reference.h"
#include "lua/class_info.h"
#include "lua/support_reference.h"

namespace fs = std::filesystem;

namespace {

// A missing or unreadable file gives an empty string, which callers must tell apart themselves.
// Binary mode keeps the bytes as they are, since the result is compared with generated text.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The support scripts' stub is written by hand in the source tree.
std::map<std::string, std::string> Generated() {
  lua::ClassRegistry& registry = lua::ClassRegistry::Instance();
  // Runs before the generators below read the registry.
  registry.CompleteAll();
  std::map<std::string, std::string> files;
  std::string support = ReadFile(VUZ_SUPPORT_STUBS);
  // An empty file and an unreadable one look the same here, and both stop the run.
  if (support.empty()) throw std::runtime_error("cannot read " + std::string(VUZ_SUPPORT_STUBS));
  files["script-api.md"] =
      lua::ApiReferenceMarkdown(registry) + lua::SupportReferenceMarkdown(support);
  for (auto& [name, text] : lua::ApiLuaStubs(registry)) files["lua-stubs/" + name] = text;
  // The same text feeds the markdown above and goes out as a stub, so the two agree.
  files["lua-stubs/Support.lua"] = support;
  std::string intro = ReadFile(VUZ_CONTENT_INTRO);
  if (intro.empty()) throw std::runtime_error("cannot read " + std::string(VUZ_CONTENT_INTRO));
  files["content-format.md"] = apidoc::ContentFormatMarkdown(intro);
  return files;
}

// Names come back with the lua-stubs/ prefix, in the form of the keys Generated makes, so callers
// can look them up directly.
std::set<std::string> StubsOnDisk(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  // With the error code a missing folder yields no entries instead of an exception, so checking a
  // folder that was never written reports stale files.
  for (const auto& e : fs::directory_iterator(dir / "lua-stubs", ec))
    if (e.path().extension() == ".lua") out.insert("lua-stubs/" + e.path().filename().string());
  return out;
}

int Write(const fs::path& dir, const std::map<std::string, std::string>& files) {
  fs::create_directories(dir / "lua-stubs");
  // Deletes stubs whose class is gone. The names are collected into a set first, so the removal
  // does not disturb a running directory iteration.
  for (const std::string& old : StubsOnDisk(dir))
    if (!files.count(old)) fs::remove(dir / old);
  for (const auto& [name, text] : files) {
    fs::path p = dir / name;
    // A file that already holds the text is left alone and keeps its modification time.
    if (fs::exists(p) && ReadFile(p) == text) continue;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing pushes the buffered bytes out, so a full disk shows up here. A stream that failed
    // to open is caught by the same test.
    if (!out.flush()) {
      std::cerr << "vuzozez-apidoc: cannot write " << p.string() << "\n";
      return 1;
    }
  }
  std::cout << "vuzozez-apidoc: wrote " << files.size() << " files under " << dir.string() << "\n";
  return 0;
}

// Compares byte for byte and changes nothing on disk. A missing file, a differing one and a
// leftover stub all count as stale, and each is named before the result of 1.
int Check(const fs::path& dir, const std::map<std::string, std::string>& files) {
  std::vector<std::string> stale;
  for (const auto& [name, text] : files)
    if (!fs::exists(dir / name) || ReadFile(dir / name) != text) stale.push_back(name);
  for (const std::string& old : StubsOnDisk(dir))
    if (!files.count(old)) stale.push_back(old + " (no such class any more)");
  if (stale.empty()) return 0;
  for (const std::string& s : stale)
    std::cerr << "vuzozez-apidoc: " << (dir / s).string() << " differs from the registrations\n";
  std::cerr << "vuzozez-apidoc: the API reference is out of date; run `make api-docs` and commit "
               "docs/\n";
  return 1;
}

// Every class and member says what it does; an enumeration's constants are described by
// their class.
int CheckDescribed() {
  // Gaps are collected first, so one run names them all.
  std::vector<std::string> missing;
  for (const auto& c : lua::ClassRegistry::Instance().All()) {
    if (c->doc.empty()) missing.push_back(c->FullName());
    for (const auto* side : {&c->members, &c->statics})
      for (const auto& [name, m] : *side) {
        // A text on the member or on a single overload is enough: three overloads with one text
        // between them pass.
        bool described = !m->doc.empty();
        for (const auto& f : m->overloads) described = described || !f->doc.empty();
        if (!described) missing.push_back(c->FullName() + "." + name);
      }
  }
  for (const std::string& m : missing)
    std::cerr << "vuzozez-apidoc: " << m
              << " has no behaviour text (.Doc(...) in its registration)\n";
  return missing.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes or checks the script API reference and the Lua editor stubs"};
  std::string out, check;
  bool described = false;
  auto* o = app.add_option("--out", out, "folder to write script-api.md and lua-stubs/ into");
  auto* c = app.add_option("--check", check, "folder whose copies must match the registrations");
  app.add_flag("--check-described", described, "fail when a class or member has no behaviour text");
  o->excludes(c);
  c->excludes(o);
  try {
    app.parse(argc, argv);
    // The two are equal here only when both are empty, because the excludes calls make the parser
    // refuse both together. --check-described may stand alone.
    if (out.empty() == check.empty() && !described)
      throw CLI::ValidationError("give --out DIR, --check DIR or --check-described");
  } catch (const CLI::CallForHelp& e) {
    // Help arrives as an exception derived from CLI::Error, so it has to be caught before the
    // general case, which would return 2.
    return app.exit(e);
  } catch (const CLI::Error& e) {
    std::string line = e.what();
    // Keeps a message of several lines on one line behind the program's name.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << "vuzozez-apidoc: " << line << "\n";
    return 2;
  }
  // This flag takes precedence: given with --out or --check, it runs the text check alone.
  if (described) {
    lua::ClassRegistry::Instance().CompleteAll();
    return CheckDescribed();
  }
  try {
    // Everything is built in memory before Write touches the folder, so an unreadable input leaves
    // the old copies in place.
    auto files = Generated();
    return out.empty() ? Check(check, files) : Write(out, files);
  } catch (const std::exception& e) {
    std::cerr << "vuzozez-apidoc: " << e.what() << "\n";
    return 1;
  }
}
