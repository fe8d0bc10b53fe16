#pragma once
// The version service: answers "/version/info?" with a status text, a message and the update
// decision ("data": {"update_type", "update_url"}), set by flags or by a small JSON config.
#include <optional>
#include <string>

#include "service.h"

namespace devserver {

class VersionService : public Service {
 public:
  void AddOptions(CLI::App& app) override;
  bool Prepare(std::string* error) override;
  void Mount(httplib::Server& server) override;

  // The answer for the current settings (`body`, when set, is sent as it is).
  std::string Answer() const;

 private:
  std::string status_ = "200";
  std::string message_ = "ok";
  double updateType_ = 9000;
  std::optional<std::string> updateUrl_;  // absent: the answer carries no "update_url"
  std::optional<std::string> body_;       // raw answer, for clients fed damaged data
  int delayMs_ = 0;
  std::string configFile_;
};

}  // namespace devserver
