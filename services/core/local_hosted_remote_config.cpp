/*
 * Holds the remote configuration in memory as texts by key, loaded from a JSON object or a file of
 * one. LoadFile hands the file's text to LoadJson, which swaps in the new values only after
 * everything has been read. Fetch loads nothing and just raises the fetch event. The path of the
 * file comes from the command line or else the environment.
 */
#include "services/core/local_hosted_remote_config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/json.h"
#include "services/core/quillfern_plus_system.h"

namespace ts {

std::optional<std::string> LocalHostedRemoteConfig::GetValue(std::string_view key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

engine::Result<void> LocalHostedRemoteConfig::LoadJson(std::string_view text) {
  engine::Result<engine::Json> parsed = engine::ParseJson(text, {kMaxBytes});
  if (!parsed.ok()) return parsed.error();
  if (!parsed->is_object()) return engine::Error{"remote configuration must be a JSON object"};
  // Built apart from the live values, so an error above leaves them untouched and a success drops
  // the old keys.
  std::map<std::string, std::string, std::less<>> loaded;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) {
    if (it->is_null()) continue;
    // Strings are stored without quotes, anything else as JSON text: 120 becomes "120".
    loaded[it.key()] = it->is_string() ? it->get<std::string>() : engine::DumpJson(*it);
  }
  values = std::move(loaded);
  return {};
}

engine::Result<void> LocalHostedRemoteConfig::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Error{path + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  engine::Result<void> loaded = LoadJson(text.str());
  if (!loaded.ok()) return engine::Error{path + ": " + loaded.error().message};
  return {};
}

void LocalHostedRemoteConfig::Fetch() { quillfernPlusSystem::OnRemoteConfigFetch().Invoke(); }

std::optional<std::string> RemoteConfigFileFromArgs(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--remote-config";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == kFlag && i + 1 < argc) return std::string(argv[i + 1]);
    // The size test comes first, so the index stays in range; the '=' keeps longer flags with the
    // same beginning from matching.
    if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size()) == kFlag && arg[kFlag.size()] == '=')
      return std::string(arg.substr(kFlag.size() + 1));
  }
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TURFSTORM_REMOTE_CONFIG"); env && *env) return std::string(env);
  return std::nullopt;
}

}  // namespace ts
