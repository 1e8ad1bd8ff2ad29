/*
 * Routes each diagnostic line to one process-wide sink or, with none set, to stderr. Info, Warn
 * and Error all pass through Write, which shares a single mutex with the setters, so the sink and
 * the minimum level cannot change in the middle of a line. LogCapture installs a sink that gathers
 * lines.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace qm {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
Log::Level& MinimumLevel() {
  static Log::Level level = Log::Level::Info;
  return level;
}
const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "";
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Info(const std::string& line) { Write(Level::Info, line); }
void Log::Warn(const std::string& line) { Write(Level::Warning, line); }
void Log::Error(const std::string& line) { Write(Level::Error, line); }

void Log::Write(Level level, const std::string& line) {
  std::lock_guard lock(LogMutex());
  if (CurrentSink()) {
    // Runs with the mutex held, so a sink must not log or call SetSink itself. It receives every
    // level, since the minimum applies to stderr only.
    CurrentSink()(level, line);
    return;
  }
  if (level < MinimumLevel()) return;
  std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  CurrentSink() = std::move(sink);
}

void Log::SetMinimumLevel(Level level) {
  std::lock_guard lock(LogMutex());
  MinimumLevel() = level;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : state(new State) {
  State* s = state;
  Log::SetSink([s](Log::Level, const std::string& line) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  // Must come before the delete: SetSink waits for a write in progress, so no sink call can still
  // be using state. It restores stderr, not an earlier sink.
  Log::SetSink(nullptr);
  delete state;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(state->mutex);
  return state->lines;
}

bool LogCapture::Contains(const std::string& fragment) const {
  for (const auto& l : Lines())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace qm
