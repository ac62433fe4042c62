/*
 * Leaves a report on disk when the process dies and sends the reports found there when asked. All
 * but the message is built ahead of time: each change of a key or the user id runs Prepare, which
 * fills one of two static buffers, and the terminate and signal handlers only add the message
 * through WriteFatal. g_owner decides which Crash object feeds those buffers. Reports of non-fatal
 * errors are written directly into the same folder, and SendPending posts both kinds and removes
 * what the server has settled.
 */
#include "platform/hosted/crash.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/crypto.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/hosted/functions.h"
#include "platform/hosted/private_file.h"

namespace hosted {

namespace {

std::int64_t UtcMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string RandomId() {
  std::string id;
  // Each byte gives two hex digits, so the 12 bytes make an id of 24 characters.
  for (unsigned char c : engine::crypto::RandomBytes(12)) {
    static const char* digits = "0123456789abcdef";
    id += {digits[c >> 4], digits[c & 15]};
  }
  return id;
}

// What the handlers write, prepared on the main thread: the report's opening
// up to its message, its closing after the keys, and the file's path. The
// handlers read whichever of the two buffers `current` names.
constexpr std::size_t kBuffer = 64 * 1024;
struct Prepared {
  char head[kBuffer];  // {"report_id":"...","fatal":true,"custom_keys":{...},"user_id":"...","message":"
  std::size_t headSize = 0;
  char path[4096];
};
// Static storage, so that a handler finds everything in place and needs no heap, which may be
// damaged at that moment.
Prepared g_prepared[2];
std::atomic<int> g_current{-1};
std::atomic<bool> g_written{false};
Crash* g_owner = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

// write may take fewer bytes than asked, hence the loop. On an error it gives up; the handlers
// have nobody to tell.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Writes the fatal report with `message` (escaped here without allocating).
void WriteFatal(const char* message) {
  int current = g_current.load();
  // The index is tested first, so a call with nothing prepared does not use up the single write.
  // exchange lets only the first of several crashing threads through.
  if (current < 0 || g_written.exchange(true)) return;
  const Prepared& p = g_prepared[current];
  int fd = ::open(p.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  WriteAll(fd, p.head, p.headSize);
  char escaped[2048];
  std::size_t n = 0;
  // The longest escape takes 6 bytes, so the loop stops early enough for any character: the last
  // one may start at 2040 and end at 2046. The rest of a longer message is dropped.
  for (const char* c = message; *c && n + 7 < sizeof escaped; ++c) {
    unsigned char ch = static_cast<unsigned char>(*c);
    if (ch == '"' || ch == '\\') {
      escaped[n++] = '\\';
      escaped[n++] = static_cast<char>(ch);
    } else if (ch < 0x20) {
      static const char* hex = "0123456789abcdef";
      // Control characters are not allowed raw in a JSON string; a newline, 0x0a, gets the digits
      // 0 and a at the end of its code.
      const char code[6] = {'\\', 'u', '0', '0', hex[ch >> 4], hex[ch & 15]};
      std::memcpy(escaped + n, code, 6);
      n += 6;
    } else {
      escaped[n++] = static_cast<char>(ch);
    }
  }
  WriteAll(fd, escaped, n);
  // Closes the message string and the object, both left open by the prepared head.
  WriteAll(fd, "\"}\n", 3);
  ::fsync(fd);
  ::close(fd);
}

void OnTerminate() {
  // Not a signal handler: the exception's text may be read.
  std::string what = "terminate called without an active exception";
  // Terminate can also be called with no exception in flight; the pointer is then null and the
  // default text stands.
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = std::string("uncaught exception: ") + e.what();
    } catch (...) {
      what = "uncaught exception of an unknown type";
    }
  }
  WriteFatal(what.c_str());
  // Without this, abort would enter OnFatalSignal once SIGABRT has been hooked.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

void OnFatalSignal(int signal) {
  const char* name = signal == SIGSEGV ? "fatal signal SIGSEGV"
                     : signal == SIGBUS ? "fatal signal SIGBUS"
                     : signal == SIGFPE ? "fatal signal SIGFPE"
                     : signal == SIGILL ? "fatal signal SIGILL"
                                        : "fatal signal SIGABRT";
  // After the report the default action is restored and the signal raised again, so the process
  // still ends by that signal and its parent can see which one it was.
  WriteFatal(name);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The result includes the surrounding quotes, so callers add none.
std::string Escaped(const std::string& text) {
  return engine::DumpJson(engine::Json(text));
}

}  // namespace

Crash::Crash(const Options& options, Transport transport, Device& device)
    : options_(options), transport_(std::move(transport)), device_(device) {}

Crash::~Crash() {
  if (g_owner == this) {
    // With -1 WriteFatal returns before it opens a file. An object that is not the owner must
    // leave the buffers alone.
    g_current = -1;
    g_owner = nullptr;
  }
}

std::string Crash::Folder() const { return engine::Application::persistentDataPath() + "/crash_reports"; }

void Crash::SetCustomKey(const std::string& name, const std::string& value) {
  auto known = keys_.find(name);
  if (known != keys_.end() && known->second == value) return;  // the prepared report holds it already
  // The limit holds for new names only; a known key can still change its value when 64 are kept.
  if (known == keys_.end() && keys_.size() >= kKeyLimit) {
    engine::Log::Warning("[Crash] at most 64 custom keys; \"" + name + "\" is not kept");
    return;
  }
  keys_[name] = value;
  Prepare();
}

void Crash::SetUserId(const std::string& id) {
  userId_ = id;
  Prepare();
}

void Crash::ReportNonFatal(const std::string& message, const std::string& stack) {
  std::error_code ec;
  std::filesystem::create_directories(Folder(), ec);
  engine::Json keys = engine::Json::object();
  for (const auto& [name, value] : keys_) keys[name] = value;
  std::string id = RandomId();
  engine::Json report = {{"report_id", id}, {"fatal", false}, {"message", message}, {"stack", stack},
                         {"custom_keys", keys}, {"user_id", userId_}, {"time", UtcMs()}};
  if (!WritePrivateFile(Folder() + "/" + id + ".json", engine::DumpJson(report)))
    engine::Log::Error("[Crash] cannot write a report in " + Folder());
}

void Crash::ReportUncaughtAsFatal() {
  std::error_code ec;
  // The folder is made now because a handler only opens a file in it.
  std::filesystem::create_directories(Folder(), ec);
  // Prepare does nothing for an object that is not the owner, so this comes first; the handlers
  // are installed only once a report is ready.
  g_owner = this;
  Prepare();
  g_previousTerminate = std::set_terminate(OnTerminate);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // The first signal puts the default action back, so the same fault inside the handler ends the
  // process and does not loop.
  action.sa_flags = SA_RESETHAND;
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

void Crash::Prepare() {
  if (g_owner != this) return;
  std::string id = RandomId();
  std::string keys = "{";
  // A length above 1 means that a pair already follows the brace, so the comma goes before the
  // second pair and later ones.
  for (const auto& [name, value] : keys_) keys += (keys.size() > 1 ? "," : "") + Escaped(name) + ":" + Escaped(value);
  keys += "}";
  std::string head = "{\"report_id\":\"" + id + "\",\"fatal\":true,\"time\":" + std::to_string(UtcMs()) +
                     ",\"custom_keys\":" + keys + ",\"user_id\":" + Escaped(userId_) + ",\"message\":\"";
  std::string path = Folder() + "/" + id + ".json";
  // A report that does not fit is not prepared, and the one before it stays in force. The path
  // also needs room for its closing null: 4095 characters fit, 4096 do not.
  if (head.size() > kBuffer || path.size() >= sizeof(Prepared::path)) return;
  // Fill the buffer the handlers do not read, then switch to it.
  int next = g_current.load() == 0 ? 1 : 0;
  std::memcpy(g_prepared[next].head, head.data(), head.size());
  g_prepared[next].headSize = head.size();
  std::memcpy(g_prepared[next].path, path.c_str(), path.size() + 1);
  // Switched last, so a handler that interrupts the copying still reads the complete older report.
  g_current = next;
}

engine::Task<int> Crash::SendPending() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // A missing folder only sets ec and yields no entries, so the result is 0. The names are
  // collected first because files are removed further down.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  int sent = 0;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto report = engine::ParseJson(text.str(), {.maxBytes = 1 << 20});
    if (!report.ok() || !report->is_object()) {
      // A report cut short by the crash itself: what can be read of it is lost.
      engine::Log::Warning("[Crash] " + file.string() + " is not a readable report; it is removed");
      std::filesystem::remove(file, ec);
      continue;
    }
    auto headers = co_await CredentialHeaders(nullptr, device_);
    if (!headers.ok()) co_return headers.error();
    net::HttpRequest request;
    request.method = "POST";
    request.url = options_.baseUrl + "/crash";
    request.timeout = options_.requestLimitSeconds;
    request.headers = std::move(headers.value());
    request.body = text.str();
    auto response = co_await transport_(std::move(request));
    // The file stays, so a later call tries again; the remaining files wait as well.
    if (!response.ok()) co_return response.error();
    if (response->status != 200) {
      engine::Log::Warning("[Crash] the server refused " + file.filename().string() + " (HTTP " +
                           std::to_string(response->status) + ")");
      // A 5xx answer may pass, so the file is kept and sending stops. Any other refusal would be
      // repeated for the same content, so that report is removed and not counted.
      if (response->status >= 500) co_return engine::Error{"the crash sink answered HTTP " + std::to_string(response->status)};
      std::filesystem::remove(file, ec);
      continue;
    }
    // Removed only after the server's 200. If the process ends in between, the report goes out
    // again under the same report_id.
    std::filesystem::remove(file, ec);
    ++sent;
  }
  co_return sent;
}

}  // namespace hosted
