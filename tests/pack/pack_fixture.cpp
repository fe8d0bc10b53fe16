/*
 * Builds a throwaway content folder and runs the packer executable on it as a child process. The
 * constructor creates the folder inside the temp directory, and the Put helpers fill it with
 * files. Pack then quotes that folder and an output path into an argument string, and RunPacker
 * runs the command and collects its exit code and output.
 */
#include "pack_fixture.h"

#include "support/files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace packtest {

// tmp is declared before root in the class, so the directory already has a path when root is
// initialised; the declaration order matters.
PackTest::PackTest() : root(tmp.path()) {
  content = root / "content";
  fs::create_directories(content);
}

PackTest::~PackTest() = default;

void PackTest::Put(const std::string& rel, const std::string& text) {
  fs::create_directories((content / rel).parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // a packer run can read it.
  std::ofstream(content / rel, std::ios::binary) << text;
}

void PackTest::PutMinimalContent() {
  Put("settings.json", kSettings);
  Put("first_scene.json", "{\"objects\": [{\"name\": \"GameManager\"}]}\n");
  Put("resources/Font/readme.txt", "built-in\n");
  Put("lua/Main.lua", "function Main() end\n");
}

void PackTest::PutFullContent() {
  PutMinimalContent();
  Put("lua/Version.lua", "Version = {GetVersion = function() return '1.0.0' end}\n");
  Put("lua/Logic/Game.lua", "Game = {}\nfunction Game.OnInitOK() end\n");
  Put("lua/common/stdlib/list.lua", "list = {}\n");
  Put("bundles/common.zbund/Bullet.json", R"({"name": "Bullet", "children": [{"name": "Trail"}]})");
  Put("bundles/common.zbund/Hit.mat", R"({"shader": "Sprites/Default"})");
  Put("bundles/ui/Shop.zbund/ShopPanel.json", R"({"name": "ShopPanel"})");
  Put("bundles/ui/Shop.zbund/prices.cfg", "a=1\n");
  Put("bundles/ui/Shop.zbund/bundle.json",
      R"({"dependencies": ["common.zbund"], "classes": {"prices.cfg": "TextAsset"}})");
}

PackRun PackTest::Pack(const fs::path& out) {
  PackRun run;
  // Appended, not "'" + ...: GCC 12 at -O3 wrongly warns (-Wrestrict) on that form.
  std::string args = "'";
  args.append(content.string()).append("' '").append(out.string()).append("'");
  run.exitCode = RunPacker(args, &run.output);
  return run;
}

int PackTest::RunPacker(const std::string& args, std::string* output) {
  // popen captures stdout alone, so stderr is folded into it here.
  std::string cmd = std::string("'") + VUZ_PACK_EXE + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output->append(buf.data(), n);
  int status = pclose(p);
  // A packer killed by a signal gives -1, the same as a failed popen and outside the 0 to 255 of a
  // real exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PackTest::Slurp(const fs::path& path) const {
  return testsupport::ReadFile(path);
}

}  // namespace packtest
