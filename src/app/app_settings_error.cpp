#include "app/app_settings_error.h"

namespace vuz {

// The base class is initialised first, so the message is joined before the parts are moved away.
AppSettingsError::AppSettingsError(std::string file, std::string place, std::string reason)
    : std::runtime_error(file + ": " + place + ": " + reason),
      file_(std::move(file)),
      place_(std::move(place)),
      reason_(std::move(reason)) {}

}  // namespace vuz
