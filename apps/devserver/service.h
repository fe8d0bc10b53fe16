#pragma once
// One service of the development server: its command-line options and its routes.
#include <string>

namespace CLI {
class App;
}
namespace httplib {
class Server;
}

namespace devserver {

class Service {
 public:
  virtual ~Service() = default;
  virtual void AddOptions(CLI::App& app) = 0;
  // Runs after the command line is parsed; false (with `error`) stops the server from starting.
  virtual bool Prepare(std::string* /*error*/) { return true; }
  virtual void Mount(httplib::Server& server) = 0;
};

}  // namespace devserver
