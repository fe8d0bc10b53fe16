// `make run`'s script (scripts/run-game) with a build folder of its own: the devserver takes a
// free port even when the sample's 8765 is held, the game is pointed at it, and Ctrl-C in a
// terminal ends the game and the script with exit code 0.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Joined;

class RunGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build's programs and package, but its own devserver log and store.
    fs::create_directories(build_);
    fs::create_directory_symlink(VUZ_BINARY_DIR "/apps", build_ / "apps");
    fs::create_directory_symlink(VUZ_BINARY_DIR "/package", build_ / "package");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  std::vector<std::string> Args(std::vector<std::string> more) {
    std::vector<std::string> args{build_.string(), "--persistent-dir", dir_ / "persistent"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  testsupport::TempDir dir_;
  fs::path build_ = fs::path(dir_.path()) / "build";
  const std::string script_ = VUZ_SOURCE_DIR "/scripts/run-game";
};

long StoredEvents(const fs::path& store) {
  sqlite3* db = nullptr;
  long n = -1;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

TEST_F(RunGameTest, TheDevserverTakesAFreePortAndTheGameReportsToIt) {
  // Another program on the sample settings' port.
  int holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(8765);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool held =
      bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(holder, 4) == 0;

  auto run = testsupport::RunProgram(script_, Args({"--seconds", "3"}), 60s,
                                     testsupport::ChildProcess::Capture::StdoutAndStderr);
  close(holder);
  std::string all = Joined(run.lines);
  EXPECT_EQ(run.exitCode, 0) << all;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      all, m, std::regex("run-game: devserver on http://127\\.0\\.0\\.1:([0-9]+)/")))
      << all;
  if (held) {
    EXPECT_NE(m[1].str(), "8765");
  }
  EXPECT_NE(all.find("I services at 127.0.0.1:" + m[1].str()), std::string::npos) << all;
  EXPECT_GE(StoredEvents(build_ / "devserver.sqlite"), 1) << all;
}

// Ctrl-C typed in a terminal: a pseudo-terminal runs the script, and the interrupt character
// is typed once the menu is open.
TEST_F(RunGameTest, CtrlCInATerminalEndsWithExitCodeZero) {
  const std::string helper = dir_ / "pty_run.py";
  testsupport::WriteFile(helper, R"(import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
out, sent, deadline = b"", False, time.time() + 60
while time.time() < deadline:
    if select.select([fd], [], [], 0.2)[0]:
        try:
            data = os.read(fd, 4096)
        except OSError:
            break
        if not data:
            break
        out += data
    if not sent and b"Menu: main panel open" in out:
        os.write(fd, b"\x03")
        sent = True
_, status = os.waitpid(pid, 0)
print("typed" if sent else "never typed", "exit", os.waitstatus_to_exitcode(status))
)");
  std::vector<std::string> args = Args({});
  args.insert(args.begin(), {helper, script_});
  auto run = testsupport::RunProgram("/usr/bin/python3", args, 90s);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(), "typed exit 0") << Joined(run.lines);
}

}  // namespace
