// Analytics: events, user properties and the user id, in call order, into a
// durable spool (analytics_spool.sqlite3 in the data folder; what one frame
// logged goes in one transaction at its end) and from there to the server's
// sink in batches of at most 100, deleted once the server confirmed them.
// A failed send is tried again after 1, 2, 4 ... 60 s; an earlier run's
// spool goes first, so nothing is lost while the server is away, and the
// sink stores each number once, so a batch sent twice doubles nothing. The
// spool keeps at most 100,000 records and then drops the oldest, with a
// warning that counts them. A property set to the value it last had is not
// sent again. Under TURFSTORM_ANALYTICS=file:PATH the records are written to
// PATH as JSON lines instead. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/json.h"
#include "platform/hosted/device.h"
#include "platform/hosted/options.h"
#include "platform/hosted/transport.h"

namespace db {
class Database;
}

namespace hosted {

class Analytics {
 public:
  using Parameter = std::variant<std::int64_t, double, std::string>;
  using Parameters = std::vector<std::pair<std::string, Parameter>>;
  static constexpr std::int64_t kSpoolLimit = 100000;

  Analytics(const Options& options, Transport transport, Device& device);
  // Writes what is still held; unsent records stay in the spool.
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void LogEvent(std::string_view name, const Parameters& parameters = {});
  // None clears the property.
  void SetUserProperty(std::string_view name, std::optional<std::string> value);
  void SetUserId(std::optional<std::string> id);

  // Spools what was logged since the last call and sends what is due; the
  // engine's end of frame calls it.
  void Flush();
  // Waits for the spool's writes (tests, benches).
  void WaitForSpool();
  // Records spooled and not yet confirmed (after WaitForSpool, exact).
  std::int64_t spooled() const;

 private:
  void Spool(std::vector<std::string> records, std::map<std::string, std::optional<std::string>> properties);
  void SendNext();
  void Retry();

  Options options_;
  Transport transport_;
  Device& device_;
  std::string filePath_;  // TURFSTORM_ANALYTICS=file:PATH
  std::unique_ptr<db::Database> spool_;
  std::vector<std::string> held_;
  std::map<std::string, std::optional<std::string>> lastProperties_;
  std::map<std::string, std::optional<std::string>> changedProperties_;
  bool sending_ = false;
  bool waiting_ = false;   // for a retry
  bool wanted_ = true;     // the spool may hold records to send
  int backoffSeconds_ = 1;
  int hook_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace hosted
