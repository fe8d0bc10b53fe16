#pragma once
// A sink in front of another that writes a warning or error repeated many times (a script
// failing every frame) once, then a count line at intervals ("… repeated 107 times: TEXT")
// instead of every copy. Information lines pass unchanged.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/log/log.h"

namespace engine {

class RepeatFoldingSink : public LogSink {
 public:
  using Clock = std::function<double()>;  // seconds
  static constexpr double kIntervalSeconds = 5;
  static constexpr size_t kMaxTexts = 256;  // texts remembered; the oldest goes first

  explicit RepeatFoldingSink(std::shared_ptr<LogSink> inner, Clock clock = {});
  ~RepeatFoldingSink() override;
  void Write(const LogEntry& entry) override;
  // Writes the counts not yet reported (at the end of the run).
  void Flush();

 private:
  struct Seen {
    long unreported = 0;
    double lastReport = 0;
    long order = 0;
  };
  void Report(const std::string& key, Seen& seen, LogLevel level);

  std::shared_ptr<LogSink> inner_;
  Clock clock_;
  std::mutex mutex_;
  std::map<std::string, Seen> seen_;  // keyed by level letter and text
  long next_ = 0;
};

}  // namespace engine
