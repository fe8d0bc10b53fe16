#pragma once
// A private X server (Debian's Xvfb) for tests that open a real window; it picks a free
// display number itself and goes when the object does.
#include <memory>
#include <string>

#include "support/child_process.h"

namespace testsupport {

class XvfbServer {
 public:
  XvfbServer() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    // -displayfd 1: the chosen number arrives as the first line of its output.
    server_ = std::make_unique<ChildProcess>(
        "/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1280x1024x24",
                                                  "-nolisten", "tcp"});
    if (server_->WaitForLine("", std::chrono::seconds(15)) && !server_->Lines().empty())
      display_ = ":" + server_->Lines().front();
  }
  // Empty when no server could be started.
  const std::string& Display() const { return display_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace testsupport
