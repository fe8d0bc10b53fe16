#pragma once
// vuzozez-devserver as a child process with its socket peer on a free loopback port, running
// the given steps on every connection (or refusing connects).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace nettest {

class SocketPeerProcess {
 public:
  // `steps` as the peer's --socket-steps (empty steps echo), then any further options.
  explicit SocketPeerProcess(const std::string& steps, bool refuse = false,
                             const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {VUZ_BINARY_DIR "/apps/devserver/vuzozez-devserver",
                                     "--socket-port", "0", "--socket-steps", steps};
    if (refuse) args.push_back("--socket-refuse");
    args.insert(args.end(), more.begin(), more.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    fd_ = out[0];
    // Generous: a sanitizer build on a busy machine starts slowly, and a start ends the wait.
    for (std::string line; (line = ReadLine(std::chrono::seconds(30))).size();) {
      if (line.rfind("socket-port ", 0) == 0) {
        port_ = std::stoi(line.substr(12));
        return;
      }
    }
    Stop();
    throw std::runtime_error("the socket peer did not start");
  }
  ~SocketPeerProcess() { Stop(); }
  SocketPeerProcess(const SocketPeerProcess&) = delete;
  SocketPeerProcess& operator=(const SocketPeerProcess&) = delete;

  int Port() const { return port_; }
  // Reads the peer's output until a line holding `text` came; false when it did not in time.
  bool WaitForLine(const std::string& text, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
      if (ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(
                       end - std::chrono::steady_clock::now()))
              .find(text) != std::string::npos)
        return true;
    return false;
  }

 private:
  std::string ReadLine(std::chrono::milliseconds limit) {
    std::string line;
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char c;
      if (read(fd_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace nettest
