/*
 * Sends log entries to a process-wide list of sinks. Log::Write drops entries below the minimum
 * level, copies the sink list under the lock and then calls the sinks without it. StdoutSink
 * prints one line per entry, while MemorySink stores entries under its own mutex and answers
 * searches.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  // Atomic, so Write can drop an entry without taking the mutex; 0 equals Info and lets all three
  // levels through.
  std::atomic<int> minimum{0};
};

LogState& State() {
  static LogState* state = new LogState();  // outlives every static that logs at exit
  return *state;
}

}  // namespace

char LogLevelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return 'I';
    case LogLevel::Warning:
      return 'W';
    case LogLevel::Error:
      return 'E';
  }
  return '?';
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (static_cast<int>(level) < s.minimum.load()) return;
  LogEntry entry{level, std::string(text)};
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    // The copy shares ownership, so a sink removed meanwhile lives until this entry is written,
    // and a sink may itself call Log without deadlocking on this mutex.
    sinks = s.sinks;
  }
  for (auto& sink : sinks) sink->Write(entry);
}

void Log::SetMinimumLevel(LogLevel level) {
  State().minimum = static_cast<int>(level);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(State().mutex);
  auto& v = State().sinks;
  // Removes every match, so a sink added twice goes completely.
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::ClearSinks() {
  std::lock_guard lock(State().mutex);
  State().sinks.clear();
}

void StdoutSink::Write(const LogEntry& entry) {
  std::string line;
  // Three more for the letter, the space and the final line feed; escaped line breaks may still
  // make it grow.
  line.reserve(entry.text.size() + 3);
  line += LogLevelLetter(entry.level);
  line += ' ';
  for (char c : entry.text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c != '\r') {
      line += c;
    }
  }
  line += '\n';
  // One mutex for all StdoutSink objects, so lines from different threads don't mix.
  static std::mutex out;
  std::lock_guard lock(out);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void MemorySink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> MemorySink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool MemorySink::Contains(std::string_view text, LogLevel level) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(text) != std::string::npos;
  });
}

bool MemorySink::Contains(std::string_view text) const {
  // Must not lock here: Count takes mutex_, which is not recursive.
  return Count(text) > 0;
}

int MemorySink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(text) != std::string::npos;
  }));
}

void MemorySink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
