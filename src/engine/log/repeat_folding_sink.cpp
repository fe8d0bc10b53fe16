/*
 * Passes the first copy of a warning or error on and counts later copies per level and text, under
 * one mutex. The counts go out when a copy arrives after the interval, when a text is pushed out
 * of the full map, or on Flush, which the destructor also calls.
 */
#include "engine/log/repeat_folding_sink.h"

#include <algorithm>

namespace engine {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The count line names the text by its first line, shortened.
std::string Head(const std::string& text) {
  std::string head = text.substr(0, text.find('\n'));
  if (head.size() > 120) head = head.substr(0, 117) + "...";
  return head;
}

}  // namespace

RepeatFoldingSink::RepeatFoldingSink(std::shared_ptr<LogSink> inner, Clock clock)
    : inner_(std::move(inner)), clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

RepeatFoldingSink::~RepeatFoldingSink() {
  Flush();
}

// Takes no lock itself: callers already hold the mutex, which cannot be locked twice. The key's
// first character is the level letter, so substr(1) leaves the text.
void RepeatFoldingSink::Report(const std::string& key, Seen& seen, LogLevel level) {
  if (seen.unreported == 0) return;
  inner_->Write(
      {level, "… repeated " + std::to_string(seen.unreported) + " times: " + Head(key.substr(1))});
  seen.unreported = 0;
}

void RepeatFoldingSink::Write(const LogEntry& entry) {
  if (entry.level == LogLevel::Info) {
    inner_->Write(entry);
    return;
  }
  std::lock_guard lock(mutex_);
  double now = clock_();
  std::string key = LogLevelLetter(entry.level) + entry.text;
  auto found = seen_.find(key);
  if (found == seen_.end()) {
    if (seen_.size() >= kMaxTexts) {
      auto oldest = std::min_element(seen_.begin(), seen_.end(), [](const auto& a, const auto& b) {
        return a.second.order < b.second.order;
      });
      Report(oldest->first, oldest->second,
             oldest->first[0] == 'E' ? LogLevel::Error : LogLevel::Warning);
      seen_.erase(oldest);
    }
    seen_[key] = {0, now, next_++};
    inner_->Write(entry);
    return;
  }
  Seen& seen = found->second;
  ++seen.unreported;
  // Checked only when a copy arrives. First written at 0 s, with copies at 1, 2 and 6 s, the text
  // is reported at 6 s as repeated 3 times.
  if (now - seen.lastReport >= kIntervalSeconds) {
    Report(key, seen, entry.level);
    seen.lastReport = now;
  }
}

void RepeatFoldingSink::Flush() {
  std::lock_guard lock(mutex_);
  for (auto& [key, seen] : seen_)
    Report(key, seen, key[0] == 'E' ? LogLevel::Error : LogLevel::Warning);
}

}  // namespace engine
