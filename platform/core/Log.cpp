/*
 * Keeps log entries in one process-wide list, echoes them to standard error, and ends the process
 * when an assertion fails. The logging functions go through logWrite to the shared LogRecord,
 * whose read cursor marks where takeNew resumes.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Assert.h"

namespace rw {

void assertFailed(const char* condition, const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, what, condition);
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

LogRecord& LogRecord::instance() {
  static LogRecord record;
  return record;
}

void LogRecord::append(LogLevel level, std::string_view text) {
  // A full list loses its older half at once, so entries are shifted once per 10000 appends rather
  // than on each. The cursor moves back equally: 15000 becomes 5000, but 4000 becomes 0, and
  // takeNew no longer returns the unread entries that were dropped.
  if (entries_.size() >= kCapacity) {
    size_t drop = kCapacity / 2;
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
    readCursor_ = readCursor_ > drop ? readCursor_ - drop : 0;
  }
  entries_.push_back({level, std::string(text)});
  if (echo_) {
    // A string_view need not end in a zero byte, so its length goes along.
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
}

std::vector<LogEntry> LogRecord::takeNew() {
  std::vector<LogEntry> out(entries_.begin() + static_cast<std::ptrdiff_t>(readCursor_),
                            entries_.end());
  readCursor_ = entries_.size();
  return out;
}

void LogRecord::clear() {
  entries_.clear();
  readCursor_ = 0;
}

void logWrite(LogLevel level, std::string_view text) { LogRecord::instance().append(level, text); }
void logInfo(std::string_view text) { logWrite(LogLevel::Info, text); }
void logWarning(std::string_view text) { logWrite(LogLevel::Warning, text); }
void logError(std::string_view text) { logWrite(LogLevel::Error, text); }

}  // namespace rw
