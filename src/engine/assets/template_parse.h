#pragma once
// A template's JSON read on the engine's worker (the thread of its web client, which runs the
// engine's local jobs) while frames go on: a bundle's asynchronous load of a template starts
// one when asked, and the later frame that completes the load builds the objects from it, so
// that the frame which opens a panel does not also parse its file.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class TemplateParse {
 public:
  // Starts reading `text`; nullptr without a current engine.
  static std::shared_ptr<TemplateParse> Start(std::vector<uint8_t> text, std::string fileName);

  // Waits at most `maxSeconds` (0: not at all) for the result; false when it is not there yet.
  bool Wait(double maxSeconds);
  // After a Wait that returned true: the document, or nothing with Error() set.
  const std::optional<nlohmann::json>& Document() const { return document_; }
  const std::string& Error() const { return error_; }

 private:
  void Run(const std::vector<uint8_t>& text, const std::string& fileName);

  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;  // under mutex_; the two below are written before it is set
  std::optional<nlohmann::json> document_;
  std::string error_;
};

}  // namespace engine
