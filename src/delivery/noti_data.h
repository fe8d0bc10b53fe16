#pragma once
// A notice of the background file worker: its name and its parameter, handed to the queued
// callback and sent as the facade message of the same name.
#include <string>

#include "app/message_body.h"

namespace vuz {

struct NotiData {
  NotiData(std::string name, MessageBody param)
      : evName(std::move(name)), evParam(std::move(param)) {}

  std::string evName;
  MessageBody evParam;
};

}  // namespace vuz
