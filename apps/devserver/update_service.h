#pragma once
// The update server: a package's shipped content folder under "/StreamingAssets/".
// Query strings (cache busters such as "?v=...") are ignored; paths that try to leave the
// folder are refused.
#include <string>

#include "fault_switches.h"
#include "service.h"

namespace devserver {

class UpdateService : public Service {
 public:
  void AddOptions(CLI::App& app) override;
  bool Prepare(std::string* error) override;
  void Mount(httplib::Server& server) override;

  // True when `relativePath` names something inside the content folder.
  static bool IsSafePath(const std::string& relativePath);

 private:
  std::string contentDir_;
  FaultSwitches faults_;
};

}  // namespace devserver
