/*
 * Serves the configuration from memory and parses the file again only when its time or size
 * differs from what was last seen, all under one mutex so that callers share a single reload.
 */
#include "platform/hosted/remote_config_file.h"

#include <fstream>
#include <sstream>

#include "platform/engine/crypto.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace hosted {

nlohmann::json RemoteConfigFile::Current() {
  std::lock_guard lock(mutex_);
  if (path_.empty()) return served_;
  std::error_code ec;
  auto time = std::filesystem::last_write_time(path_, ec);
  auto size = ec ? 0 : std::filesystem::file_size(path_, ec);
  if (ec) {
    if (!seen_ || seenSize_ != 0) engine::Log::Warning("[hosted] remote configuration " + path_ + " cannot be read; the last values stay");
    seen_ = true;
    seenSize_ = 0;
    seenTime_ = {};
    return served_;
  }
  if (seen_ && time == seenTime_ && size == seenSize_) return served_;
  // Noted before parsing, so a broken file is logged once and not parsed again until it changes.
  seen_ = true;
  seenTime_ = time;
  seenSize_ = size;
  std::ifstream in(path_);
  std::stringstream text;
  text << in.rdbuf();
  // Ordered, so values keep the file's order and the version its bytes.
  auto parsed = engine::ParseJson(text.str(), {.maxBytes = 4 << 20});
  if (!parsed.ok() || !parsed->is_object()) {
    engine::Log::Warning("[hosted] remote configuration " + path_ + " is not a JSON object (" +
                         (parsed.ok() ? std::string("another value") : parsed.error().message) + "); the last values stay");
    return served_;
  }
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : parsed->items()) {
    // The number 3 becomes "3" and {"a": 1} becomes "{\"a\":1}", while texts get no added quotes.
    values[key] = value.is_string() ? value.get<std::string>() : engine::DumpJson(value);
  }
  std::string compact = values.dump();
  // The version is the first 16 hex digits of a hash over the values, so equal values give the
  // same version after a restart.
  served_ = {{"values", values}, {"version", engine::crypto::Sha256Hex(compact).substr(0, 16)}};
  return served_;
}

}  // namespace hosted
