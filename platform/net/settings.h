// Server settings: one JSON object read from the file given by --settings.
// Every member must be one the server knows, of its type; a missing file, bad
// JSON, an unknown member or a wrong type is an error naming it, on which the
// servers exit with status 2. Secrets are never inline: a setting ending in
// "_file" names a file that Secret::ReadFile reads.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace net {

enum class SettingType { String, Integer, Boolean, Object };

struct SettingMember {
  std::string name;
  SettingType type;
};

engine::Result<nlohmann::json> LoadSettings(const std::string& path, const std::vector<SettingMember>& members);

// The members every server shares: "address" (only "127.0.0.1" is allowed),
// "port" (0 picks a free one), "threads" (at least 1).
std::vector<SettingMember> CommonServerSettings();
// Checks the shared members of loaded settings.
engine::Result<void> CheckServerSettings(const nlohmann::json& settings);

}  // namespace net
