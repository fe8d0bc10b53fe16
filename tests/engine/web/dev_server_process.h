#pragma once
// Starts vuzozez-devserver as a child process on a free loopback port and stops it again.
#include <signal.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace webtest {

class DevServerProcess {
 public:
  // Throws std::runtime_error, with what the server said, when it does not announce its port.
  explicit DevServerProcess(const std::vector<std::string>& args,
                            const std::string& program = VUZ_BINARY_DIR
                            "/apps/devserver/vuzozez-devserver")
      : child_(program, args) {
    // The first line is "port N".
    // Generous: a sanitizer build on a busy machine starts slowly, and a start ends the wait.
    if (child_.WaitForLine("", std::chrono::seconds(30))) {
      const std::string first = child_.Lines().front();
      if (first.size() > 5 && first.rfind("port ", 0) == 0 &&
          first.find_first_not_of("0123456789", 5) == std::string::npos)
        port_ = std::stoi(first.substr(5));
    }
    if (port_ == 0) {
      Stop();
      std::string said;
      for (const std::string& line : child_.Lines()) said += (said.empty() ? "" : " | ") + line;
      throw std::runtime_error("devserver did not start: " + program + " said \"" + said + "\"");
    }
  }
  ~DevServerProcess() { Stop(); }
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Stop() {
    child_.Signal(SIGTERM);
    child_.Wait(std::chrono::seconds(10));
  }

  testsupport::ChildProcess child_;
  int port_ = 0;
};

}  // namespace webtest
