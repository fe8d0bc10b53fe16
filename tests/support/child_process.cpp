/*
 * Forks a program whose standard output is a pipe and gathers what it writes in output_. ReadSome
 * does all the reading; WaitForLine and Wait call it in a loop against a deadline. Wait reads to
 * the end of the output before it collects the exit status, so a talkative child does not block on
 * a full pipe. It then sets ended_, which stops later signals to a pid the system may have given
 * to another process.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           Capture capture) {
  int fds[2];
  // Both ends close on exec, but the copies dup2 makes stay open in the program. On failure pid_
  // and out_ stay -1.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // Everything the child needs is made before the fork: it may only call what is safe there.
  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    // If the parent died before prctl took effect, no death signal will come; a changed parent pid
    // shows it.
    if (getppid() != parent) _exit(127);
    dup2(fds[1], STDOUT_FILENO);
    if (capture == Capture::StdoutAndStderr) dup2(fds[1], STDERR_FILENO);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves the test's copied exit handlers and stdio
    // buffers alone.
    _exit(127);
  }
  // While the parent held a write end, reading would never reach the end.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  out_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

ChildProcess::ReadResult ChildProcess::ReadSome(std::chrono::milliseconds limit) {
  pollfd p{out_, POLLIN, 0};
  int ready = poll(&p, 1, int(limit.count()));
  if (ready == 0) return ReadResult::TimedOut;
  // An interrupted wait counts as Data with nothing added, so callers loop and check their
  // deadline again.
  if (ready < 0) return errno == EINTR ? ReadResult::Data : ReadResult::End;
  char buffer[4096];
  ssize_t n = read(out_, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return ReadResult::Data;
  if (n <= 0) return ReadResult::End;
  output_.append(buffer, size_t(n));
  return ReadResult::Data;
}

std::chrono::milliseconds ChildProcess::Left(std::chrono::steady_clock::time_point until) {
  // Negative after the deadline, which poll would take as no limit; hence the callers' checks for
  // <= 0.
  return std::chrono::duration_cast<std::chrono::milliseconds>(until -
                                                               std::chrono::steady_clock::now());
}

bool ChildProcess::WaitForLine(const std::string& text, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (true) {
    for (const std::string& line : Lines())
      if (line.find(text) != std::string::npos) return true;
    if (Left(until).count() <= 0 || ReadSome(Left(until)) != ReadResult::Data) return false;
  }
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0 && !ended_) kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return std::nullopt;
  auto until = std::chrono::steady_clock::now() + limit;
  for (ReadResult r = ReadResult::Data; r != ReadResult::End;) {
    if (Left(until).count() <= 0) return std::nullopt;
    r = ReadSome(Left(until));
    if (r == ReadResult::TimedOut) return std::nullopt;
  }
  // Output is closed, so the exit normally follows at once.
  int status = 0;
  // Polled without blocking, because a child may close its output and run on past the deadline.
  for (pid_t r = 0; r != pid_;) {
    r = waitpid(pid_, &status, WNOHANG);
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (r == 0 && Left(until).count() <= 0) return std::nullopt;
    if (r == 0) usleep(1000);
  }
  ended_ = true;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by signal 9 gives 137.
  return 128 + WTERMSIG(status);
}

std::vector<std::string> ChildProcess::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  // Text after the last newline is left out: "a\nb" gives only "a".
  for (size_t end; (end = output_.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(output_.substr(start, end - start));
  return lines;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     std::chrono::milliseconds limit, ChildProcess::Capture capture) {
  ChildProcess child(program, args, capture);
  RunResult result;
  // Without a code exitCode stays -1, and the destructor kills a child still running.
  if (auto code = child.Wait(limit)) result.exitCode = *code;
  result.lines = child.Lines();
  return result;
}

}  // namespace testsupport
