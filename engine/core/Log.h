#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qm {

// Plain diagnostic lines. Nothing in the game depends on them; tests may capture them.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, const std::string&)>;

  static void Info(const std::string& line);
  static void Warn(const std::string& line);
  static void Error(const std::string& line);
  static void Write(Level level, const std::string& line);

  // Replaces the output (stderr by default); pass nullptr to restore it. Thread-safe.
  static void SetSink(Sink sink);
  // Keeps quiet below this level on the default sink.
  static void SetMinimumLevel(Level level);
};

// Captures every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& fragment) const;

 private:
  struct State;
  State* state;
};

}  // namespace qm
