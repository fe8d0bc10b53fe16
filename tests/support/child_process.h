#pragma once
// Runs a program as a real child process with its standard output captured, for tests that
// drive an executable from outside: wait for a line, send a signal, collect the exit code.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
 public:
  enum class Capture { Stdout, StdoutAndStderr };
  // Starts `program` with `args`; unless captured too, standard error is passed through to the
  // test's own.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               Capture capture = Capture::Stdout);
  ~ChildProcess();  // kills a child that is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Reads output until a line containing `text` has arrived; false at end of output or time-out.
  bool WaitForLine(const std::string& text, std::chrono::milliseconds limit);
  void Signal(int signal);
  // Reads the rest of the output and waits for the exit. The exit code, or 128 + signal
  // number when the child was killed, or nothing when it did not end within `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // Complete lines of output read so far.
  std::vector<std::string> Lines() const;

 private:
  enum class ReadResult { Data, End, TimedOut };
  ReadResult ReadSome(std::chrono::milliseconds limit);
  static std::chrono::milliseconds Left(std::chrono::steady_clock::time_point until);

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  bool ended_ = false;
};

// Runs to the end; the exit code (-1 on time-out) and the output lines.
struct RunResult {
  int exitCode = -1;
  std::vector<std::string> lines;
};
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     std::chrono::milliseconds limit = std::chrono::seconds(60),
                     ChildProcess::Capture capture = ChildProcess::Capture::Stdout);

// The lines of a run as one text, for failure messages.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace testsupport
