#pragma once
// A private X server (Debian's Xvfb) for tests that open a real window; it picks a free
// display number itself and goes when the object does.
#include <cstdlib>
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

  // Points the games this process starts at this server, with SDL's software renderer (the
  // pixels the stored images were made with). Under the sanitizer build the X and D-Bus
  // client libraries that a window loads keep allocations for the life of the process, which
  // the leak check would report as ours; set whether or not the caller gave sanitizer options.
  void UseForWindows() const {
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_RENDER_DRIVER", "software", 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace testsupport
