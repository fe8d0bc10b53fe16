#pragma once
// A settings file that cannot be used: `what()` names the file, the place (line or key) and
// the reason, never a value.
#include <stdexcept>
#include <string>

namespace vuz {

class AppSettingsError : public std::runtime_error {
 public:
  AppSettingsError(std::string file, std::string place, std::string reason);
  const std::string& File() const { return file_; }
  const std::string& Place() const { return place_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_, place_, reason_;
};

}  // namespace vuz
