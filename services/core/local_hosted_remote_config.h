// LocalHostedRemoteConfig: the in-memory stand-in for the hosted remote
// configuration. Its texts come from tests or from a JSON file, and Fetch()
// raises quillfernPlusSystem::OnRemoteConfigFetch as a real fetch would.
//
// The file is one JSON object; a string member is taken as its text, any
// other value as its compact JSON text (120 gives "120", an object gives its
// JSON), and null leaves the key out:
//   { "remote_config_version": "7", "match_duration": 120 }
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/result.h"
#include "services/core/hosted_remote_config.h"

namespace ts {

class LocalHostedRemoteConfig final : public HostedRemoteConfig {
 public:
  // The most a hosted configuration may hold: a few dozen keys and a word list.
  static constexpr size_t kMaxBytes = size_t{1} << 20;

  std::map<std::string, std::string, std::less<>> values;

  std::optional<std::string> GetValue(std::string_view key) const override;

  // Replaces every value with the file's. On any error the values stay as
  // they were and the error names the file.
  engine::Result<void> LoadFile(const std::string& path);
  engine::Result<void> LoadJson(std::string_view text);

  // Raises the fetch event.
  void Fetch();
};

// The file named by "--remote-config FILE" (or "--remote-config=FILE") among
// the arguments, else $TURFSTORM_REMOTE_CONFIG; none when neither is given.
std::optional<std::string> RemoteConfigFileFromArgs(int argc, const char* const* argv);

}  // namespace ts
