/*
 * Sends each message to stderr, to the log file and to the live captures, in that order. Info,
 * Warning and Error all go through Log::Write, which holds one process-wide mutex for the whole
 * delivery. The same mutex guards the list of captures and their entries, so a capture can be read
 * while other threads log.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

namespace {

// The mutex covers the other members here and also the entries_ of each registered capture.
struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::string file_path;
  std::ofstream file;
};

LogState& State() {
  static LogState* state = new LogState;  // outlives every static that logs
  return *state;
}

// Reopens the file when the data folder changed (tests switch folders).
void WriteFile(LogState& s, std::string_view text) {
  // Log::Write calls this with the mutex held. The mutex is not recursive, so nothing called from
  // here may log.
  std::string dir = Application::persistentDataPath();
  std::string path = dir + "/turfstorm.log";
  if (path != s.file_path) {
    s.file.close();
    s.file_path = path;
    // With an error code, a failure to create the folder does not throw; if the file then cannot
    // be opened, the line is simply not written to it.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    s.file.open(path, std::ios::app);
  }
  if (s.file.is_open()) {
    s.file << text << '\n';
    // Flushed after each line so that the last messages before a crash are not left in the
    // stream's buffer.
    s.file.flush();
  }
}

}  // namespace

LogContext::LogContext(const Object* object) {
  if (object) name = object->name();
}

LogContext::LogContext(const Component* component) {
  if (component) name = component->name() + " (" + component->TypeName() + ")";
}

void Log::Info(std::string_view text, LogContext context) { Write(LogLevel::Info, text, std::move(context)); }
void Log::Warning(std::string_view text, LogContext context) { Write(LogLevel::Warning, text, std::move(context)); }
void Log::Error(std::string_view text, LogContext context) { Write(LogLevel::Error, text, std::move(context)); }

void Log::Write(LogLevel level, std::string_view text, LogContext context) {
  LogState& s = State();
  // Held across all three outputs, so lines from different threads do not mix and appear in the
  // same order everywhere.
  std::lock_guard lock(s.mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  WriteFile(s, text);
  LogEntry entry{level, std::string(text), std::move(context.name)};
  for (LogCapture* capture : s.captures) capture->Add(entry);
}

// Registers the object's own address, which the destructor removes again under the same lock, so
// Write never reaches a dead capture.
LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.captures, this);
}

// Takes no lock because Log::Write already holds it; locking here would deadlock.
void LogCapture::Add(const LogEntry& entry) { entries_.push_back(entry); }

// Returns a copy made under the lock, which later logging cannot change.
std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(State().mutex);
  return entries_;
}

// Counts entries and not occurrences: a line holding the text twice adds one. An empty text
// matches each entry.
int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(State().mutex);
  int n = 0;
  for (const LogEntry& e : entries_) n += e.text.find(text) != std::string::npos ? 1 : 0;
  return n;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

void LogCapture::Clear() {
  std::lock_guard lock(State().mutex);
  entries_.clear();
}

}  // namespace engine
