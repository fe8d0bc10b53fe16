#pragma once
// A piece of work queued to the background file worker: "UpdateExtract", or "UpdateDownload"
// with the source URL, the local target path and the digest the file must have.
#include <string>
#include <vector>

#include "app/message_body.h"

namespace vuz {

struct ThreadEvent {
  std::string Key;
  std::vector<MessageBody> evParams;
};

}  // namespace vuz
