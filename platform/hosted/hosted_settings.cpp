/*
 * Loads the hosted server's settings into a checked struct and creates the folder, key pair and
 * settings file that a first start needs. InitHostedServices writes the member names that
 * LoadHostedSettings reads, and both must agree with the list in Members. Loading stops at the
 * first problem and returns an error, so a caller gets either complete settings with a usable key
 * or none. Files that already exist are kept when initialisation is run again.
 */
#include "platform/hosted/hosted_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/net/secret.h"
#include "platform/net/settings.h"

namespace hosted {

namespace {

// The members a settings file may hold and their types, on top of the common server ones. A new
// setting needs an entry here as well as a read in LoadHostedSettings. The public key file is
// listed because InitHostedServices writes it, though loading takes only the private key.
std::vector<net::SettingMember> Members() {
  auto members = net::CommonServerSettings();
  using net::SettingType;
  members.insert(members.end(), {
                                    {"state", SettingType::String},
                                    {"project", SettingType::String},
                                    {"public_base_url", SettingType::String},
                                    {"identity_private_key_file", SettingType::String},
                                    {"identity_public_key_file", SettingType::String},
                                    {"sends_per_address_per_hour", SettingType::Integer},
                                    {"link_code_calls_per_client_per_hour", SettingType::Integer},
                                    {"shrink_per_credential_per_minute", SettingType::Integer},
                                    {"remote_config_file", SettingType::String},
                                    {"geoip_per_address_per_minute", SettingType::Integer},
                                    {"pushes_per_sender_per_minute", SettingType::Integer},
                                    {"pushes_per_target_per_minute", SettingType::Integer},
                                });
  return members;
}

}  // namespace

engine::Result<HostedSettings> LoadHostedSettings(const std::string& path) {
  auto loaded = net::LoadSettings(path, Members());
  if (!loaded.ok()) return loaded.error();
  const nlohmann::json& json = loaded.value();
  auto common = net::CheckServerSettings(json);
  if (!common.ok()) return common.error();
  HostedSettings settings;
  // Each fallback is the value the struct was built with, so the defaults live in HostedSettings
  // alone: a file without "port" leaves it at 0.
  settings.address = json.value("address", settings.address);
  settings.port = json.value("port", settings.port);
  settings.threads = json.value("threads", settings.threads);
  settings.state = json.value("state", "");
  // The state folder has no default; a missing member and an empty text are refused alike.
  if (settings.state.empty()) return engine::Error{"settings " + path + ": \"state\" is missing"};
  settings.project = json.value("project", settings.project);
  settings.publicBaseUrl = json.value("public_base_url", "");
  settings.sendsPerAddressPerHour = json.value("sends_per_address_per_hour", settings.sendsPerAddressPerHour);
  settings.linkCodeCallsPerClientPerHour =
      json.value("link_code_calls_per_client_per_hour", settings.linkCodeCallsPerClientPerHour);
  settings.shrinkPerCredentialPerMinute =
      json.value("shrink_per_credential_per_minute", settings.shrinkPerCredentialPerMinute);
  settings.remoteConfigFile = json.value("remote_config_file", "");
  settings.geoipPerAddressPerMinute = json.value("geoip_per_address_per_minute", settings.geoipPerAddressPerMinute);
  settings.pushesPerSenderPerMinute = json.value("pushes_per_sender_per_minute", settings.pushesPerSenderPerMinute);
  settings.pushesPerTargetPerMinute = json.value("pushes_per_target_per_minute", settings.pushesPerTargetPerMinute);
  // Checked after the defaults are filled in, so what counts is the value in effect. A limit of 0
  // fails the load; it does not mean "off" or "unlimited".
  for (int limit : {settings.sendsPerAddressPerHour, settings.linkCodeCallsPerClientPerHour,
                    settings.shrinkPerCredentialPerMinute, settings.geoipPerAddressPerMinute,
                    settings.pushesPerSenderPerMinute, settings.pushesPerTargetPerMinute}) {
    if (limit < 1) return engine::Error{"settings " + path + ": a rate limit must be at least 1"};
  }
  // Read last, once the plain settings have passed. An absent member hands an empty path to
  // ReadFile.
  auto secret = net::Secret::ReadFile("identity_private_key_file", json.value("identity_private_key_file", ""));
  if (!secret.ok()) return secret.error();
  auto key = engine::crypto::PrivateKeyFromPem(secret->reveal());
  // Names the setting, since the parser's own message cannot tell which file the bad PEM came
  // from.
  if (!key.ok()) return engine::Error{"setting \"identity_private_key_file\": " + key.error().message};
  settings.identityKey = key.value();
  return settings;
}

engine::Result<std::string> InitHostedServices(const std::string& servicesDir, const std::string& remoteConfigFile) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Made absolute because the paths derived from it are written into settings.json, and must still
  // hold when the server starts in another working directory. From /srv, "data" gives
  // /srv/data/hosted.
  fs::path dir = fs::absolute(fs::path(servicesDir) / "hosted", ec);
  // A folder that already exists is no error, so a second run gets past this point.
  fs::create_directories(dir, ec);
  if (ec) return engine::Error{"cannot make " + dir.string() + ": " + ec.message()};
  // Replaces the mode with 0700, owner only, as the private key and the state are kept in here.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  std::string privatePath = (dir / "identity_private_key.pem").string();
  std::string publicPath = (dir / "identity_public_key.pem").string();
  // The private key decides: while it exists, neither key file is touched, so the server keeps its
  // identity across runs.
  if (!fs::exists(privatePath)) {
    auto key = engine::crypto::GenerateEd25519Key();
    // Removed before either write, so that a failure in between does not leave the old public key
    // beside a new private one.
    fs::remove(publicPath, ec);  // a public key of another pair would be wrong
    auto written = net::Secret::WriteFile(privatePath, engine::crypto::ToPem(key));
    if (!written.ok()) return written.error();
    written = net::Secret::WriteFile(publicPath, engine::crypto::ToPem(engine::crypto::PublicKeyOf(key)));
    if (!written.ok()) return written.error();
  }
  std::string settingsPath = (dir / "settings.json").string();
  // An existing file is left as it is, edits included; remoteConfigFile then has no effect.
  if (!fs::exists(settingsPath)) {
    nlohmann::json settings = {
        {"port", 0},
        {"threads", 1},
        {"state", dir.string()},
        {"project", "turfstorm-local"},
        {"identity_private_key_file", privatePath},
        {"identity_public_key_file", publicPath},
    };
    // Left out when none is given, which LoadHostedSettings reads as an empty path.
    if (!remoteConfigFile.empty()) settings["remote_config_file"] = fs::absolute(remoteConfigFile, ec).string();
    std::ofstream(settingsPath) << settings.dump(2) << "\n";
  }
  return settingsPath;
}

}  // namespace hosted
