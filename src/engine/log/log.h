#pragma once
// The engine log: three levels, any number of sinks, safe to call from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Entries below this level are dropped before reaching any sink.
  static void SetMinimumLevel(LogLevel level);
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
};

// One line per entry on standard output: "I ", "W " or "E ", then the text.
// Line breaks inside the text are written as "\n" so an entry stays one line.
class StdoutSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
};

// Keeps entries in memory, for tests.
class MemorySink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> Entries() const;
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

char LogLevelLetter(LogLevel level);

}  // namespace engine
