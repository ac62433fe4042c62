// Crash: crash reports of this install. Custom keys (at most 64) and the
// user id go with every report. A non-fatal report is written to the
// crash_reports folder of the data folder at once; ReportUncaughtAsFatal()
// installs a terminate handler and fatal-signal handlers that write the
// fatal report there with async-signal-safe calls only (the report's text is
// prepared whenever a key changes). Reports are sent by SendPending() at the
// next start and deleted once the server stored them. Main thread only,
// except the handlers.
#pragma once

#include <map>
#include <string>

#include "platform/engine/task.h"
#include "platform/hosted/device.h"
#include "platform/hosted/options.h"
#include "platform/hosted/transport.h"

namespace hosted {

class Crash {
 public:
  static constexpr std::size_t kKeyLimit = 64;

  Crash(const Options& options, Transport transport, Device& device);
  ~Crash();
  Crash(const Crash&) = delete;
  Crash& operator=(const Crash&) = delete;

  // A key past the 64th is refused with a warning.
  void SetCustomKey(const std::string& name, const std::string& value);
  void SetUserId(const std::string& id);
  void ReportNonFatal(const std::string& message, const std::string& stack = "");
  // Only one Crash at a time holds the handlers.
  void ReportUncaughtAsFatal();
  // Uploads the reports of earlier runs; completes with how many were sent.
  engine::Task<int> SendPending();

  std::string Folder() const;

 private:
  void Prepare();

  Options options_;
  Transport transport_;
  Device& device_;
  std::map<std::string, std::string> keys_;
  std::string userId_;
};

}  // namespace hosted
