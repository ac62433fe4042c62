// Log: one line per message, written verbatim (a message carries its own
// bracketed tag, such as "[USERPROFILE] ...") to stderr and to the log file
// "turfstorm.log" in the persistent data folder. LogCapture collects the lines
// while it lives, for tests. Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Component;

enum class LogLevel { Info, Warning, Error };

// What a message is about: an object, a component or a named asset. Only its
// name is kept; it goes into captured entries, not into the line itself.
struct LogContext {
  LogContext() = default;
  LogContext(const Object* object);
  LogContext(const Component* component);
  LogContext(std::string_view name) : name(name) {}
  LogContext(const char* name) : name(name ? name : "") {}
  LogContext(const std::string& name) : name(name) {}

  std::string name;
};

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string context;
};

class Log {
 public:
  static void Info(std::string_view text, LogContext context = {});
  static void Warning(std::string_view text, LogContext context = {});
  static void Error(std::string_view text, LogContext context = {});
  static void Write(LogLevel level, std::string_view text, LogContext context = {});
};

// Collects every line logged while it lives (nested captures each get all of
// them). Lines still go to stderr and the file.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // True when some captured line contains the text.
  bool Contains(std::string_view text) const;
  // How many captured lines contain the text.
  int Count(std::string_view text) const;
  void Clear();

 private:
  friend class Log;
  void Add(const LogEntry& entry);
  std::vector<LogEntry> entries_;
};

}  // namespace engine
