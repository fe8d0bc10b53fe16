#pragma once
// The game server's stand-in for the socket client: a TCP peer on 127.0.0.1 that runs the
// same steps on every connection it accepts (by default it echoes every message). With
// --socket-refuse it holds the port without listening, so every connect is refused.
// It announces its port on standard output as "socket-port N".
#include <memory>
#include <string>

#include "service.h"

namespace devserver {

class SocketPeer : public Service {
 public:
  void AddOptions(CLI::App& app) override;
  bool Prepare(std::string* error) override;
  void Mount(httplib::Server& /*server*/) override {}

 private:
  struct Listener;
  // Runs on its own thread for the life of the process, like every session it starts.
  static void Accept(std::shared_ptr<Listener> listener);

  int port_ = -1;  // -1: no peer
  std::string scriptFile_;
  std::string stepsText_;
  bool refuse_ = false;
  std::shared_ptr<Listener> listener_;
};

}  // namespace devserver
