#pragma once
// Debug overlay: shows the last progress text of the boot and update routines.
#include <mutex>
#include <string>

#include "app/view.h"

namespace vuz {

class AppView : public View {
 public:
  // Leaves the controller before the text and its lock go: a late "UpdateProgress" from a
  // download thread would otherwise lock a destroyed mutex.
  ~AppView() override;
  void Awake() override;
  void OnMessage(IMessage& message) override;
  void OnGUI() override;

  void UpdateMessage(std::string data) { SetMessage(std::move(data)); }
  void UpdateExtract(std::string data) { SetMessage(std::move(data)); }
  void UpdateDownload(std::string data) { SetMessage(std::move(data)); }
  void UpdateProgress(std::string data) { SetMessage(std::move(data)); }

  // The last progress text received. Messages arrive from the file worker's and the
  // downloads' threads while the GUI reads it on the main thread, hence the lock.
  std::string Message() const;

 private:
  void SetMessage(std::string text);

  mutable std::mutex mutex_;
  std::string message;
};

}  // namespace vuz
