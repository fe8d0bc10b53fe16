#pragma once
// "/redirect?to=URL" answers 302 with that Location, so clients can be tested on where they
// let themselves be sent.
#include "service.h"

namespace devserver {

class RedirectService : public Service {
 public:
  void AddOptions(CLI::App&) override {}
  void Mount(httplib::Server& server) override;
};

}  // namespace devserver
