// The debug log: three levels, written to standard error and kept in memory so
// tests and scripted runs can read back what the game said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

const char* logLevelName(LogLevel level);

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);
void logWrite(LogLevel level, std::string_view text);

// The in-memory record. `takeNew` returns the entries since the previous call.
class LogRecord {
 public:
  static LogRecord& instance();
  const std::vector<LogEntry>& entries() const { return entries_; }
  std::vector<LogEntry> takeNew();
  void clear();
  // Standard error echo; tests that expect errors may turn it off to keep output readable.
  void setEcho(bool echo) { echo_ = echo; }
  bool echo() const { return echo_; }
  void append(LogLevel level, std::string_view text);
  // Holds at most this many entries; the oldest are dropped so a long soak stays bounded.
  static constexpr size_t kCapacity = 20000;

 private:
  std::vector<LogEntry> entries_;
  size_t readCursor_ = 0;
  bool echo_ = true;
};

}  // namespace rw
