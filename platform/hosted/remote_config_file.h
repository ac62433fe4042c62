// RemoteConfigFile: the remote configuration that GET /config serves, read
// from a JSON object file and read again whenever the file changes (its
// modification time or size). Every member becomes a text: a text as it is,
// any other value (a number, a flag, an object such as the live-ops index)
// as its compact JSON. A file that is missing or does not parse keeps the
// last good values, with one logged line per change. Safe from any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace hosted {

class RemoteConfigFile {
 public:
  explicit RemoteConfigFile(std::string path) : path_(std::move(path)) {}

  // {"values": {key: text}, "version": TEXT}; the version changes with the values.
  nlohmann::json Current();

 private:
  std::string path_;
  std::mutex mutex_;
  std::filesystem::file_time_type seenTime_{};
  std::uintmax_t seenSize_ = 0;
  bool seen_ = false;
  nlohmann::json served_ = {{"values", nlohmann::json::object()}, {"version", "0"}};
};

}  // namespace hosted
