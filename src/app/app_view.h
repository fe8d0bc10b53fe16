#pragma once
// Debug overlay: shows the last progress text of the boot and update routines.
#include <string>

#include "app/view.h"

namespace vuz {

class AppView : public View {
 public:
  void Awake() override;
  void OnMessage(IMessage& message) override;
  void OnGUI() override;

  void UpdateMessage(std::string data) { message = std::move(data); }
  void UpdateExtract(std::string data) { message = std::move(data); }
  void UpdateDownload(std::string data) { message = std::move(data); }
  void UpdateProgress(std::string data) { message = std::move(data); }

  std::string message;  // the last progress text received
};

}  // namespace vuz
