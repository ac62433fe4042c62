// Secret: a key or password read from a file that only its owner may read.
// It prints as "***" wherever it is written, so it cannot reach a log by
// accident; reveal() is for the one place that uses it.
#pragma once

#include <ostream>
#include <string>

#include "platform/engine/result.h"

namespace net {

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}

  // `setting` names the setting that gave the path, for the error. The file
  // must be a regular file of mode 0600 or stricter.
  static engine::Result<Secret> ReadFile(const std::string& setting, const std::string& path);
  // Writes a new secret file with mode 0600 (never over an existing file).
  static engine::Result<void> WriteFile(const std::string& path, const std::string& value);

  const std::string& reveal() const { return value_; }
  bool empty() const { return value_.empty(); }
  std::string ToString() const { return "***"; }

 private:
  std::string value_;
};

inline std::ostream& operator<<(std::ostream& out, const Secret&) { return out << "***"; }

}  // namespace net
