/*
 * Loads a JSON settings file and checks it in two stages. LoadSettings checks form, names and
 * types against a member list, which a server can build by extending CommonServerSettings.
 * CheckServerSettings then checks the values of the shared members and relies on their types being
 * right already.
 */
#include "platform/net/settings.h"

#include <fstream>
#include <sstream>

namespace net {

namespace {

// The phrases complete the "must be" message in LoadSettings.
const char* TypeName(SettingType type) {
  switch (type) {
    case SettingType::String: return "a string";
    case SettingType::Integer: return "an integer";
    case SettingType::Boolean: return "true or false";
    case SettingType::Object: return "an object";
  }
  return "?";
}

bool HasType(const nlohmann::json& value, SettingType type) {
  switch (type) {
    case SettingType::String: return value.is_string();
    // True for whole numbers written without a fraction or exponent: 2 passes, 2.0 does not.
    case SettingType::Integer: return value.is_number_integer();
    case SettingType::Boolean: return value.is_boolean();
    case SettingType::Object: return value.is_object();
  }
  return false;
}

}  // namespace

engine::Result<nlohmann::json> LoadSettings(const std::string& path, const std::vector<SettingMember>& members) {
  std::ifstream in(path);
  if (!in) return engine::Error{"settings " + path + ": cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  // The false turns off parse exceptions; bad input, an empty file included, gives a discarded
  // value instead.
  nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, false);
  if (settings.is_discarded()) return engine::Error{"settings " + path + ": not valid JSON"};
  if (!settings.is_object()) return engine::Error{"settings " + path + ": not a JSON object"};
  // Only members present in the file are checked. A listed member that is absent is no error, so
  // readers need a default or a check of their own.
  for (const auto& [name, value] : settings.items()) {
    const SettingMember* known = nullptr;
    for (const auto& member : members) {
      if (member.name == name) known = &member;
    }
    if (!known) return engine::Error{"settings " + path + ": unknown member \"" + name + "\""};
    if (!HasType(value, known->type))
      return engine::Error{"settings " + path + ": \"" + name + "\" must be " + TypeName(known->type)};
  }
  return settings;
}

std::vector<SettingMember> CommonServerSettings() {
  return {{"address", SettingType::String}, {"port", SettingType::Integer}, {"threads", SettingType::Integer}};
}

engine::Result<void> CheckServerSettings(const nlohmann::json& settings) {
  // value() gives the default for an absent member but throws on one of an unconvertible type,
  // which is why LoadSettings comes first.
  std::string address = settings.value("address", "127.0.0.1");
  if (address != "127.0.0.1")
    return engine::Error{"settings: \"address\" " + address + " refused: servers listen on 127.0.0.1 only"};
  int port = settings.value("port", 0);
  // 0 and 65535 both pass; -1 and 65536 are refused.
  if (port < 0 || port > 65535) return engine::Error{"settings: \"port\" " + std::to_string(port) + " is out of range"};
  int threads = settings.value("threads", 1);
  if (threads < 1 || threads > 64) return engine::Error{"settings: \"threads\" must be 1 to 64"};
  return {};
}

}  // namespace net
