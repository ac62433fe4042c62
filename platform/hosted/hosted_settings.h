// The hosted server's settings file and its keys.
//
// `turfstorm-hosted init --services DIR` writes DIR/hosted/settings.json and
// the Ed25519 key pair beside it (mode 0600) when they are missing; the state
// (hosted.sqlite3, outbox/) lives in DIR/hosted/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/crypto.h"
#include "platform/engine/result.h"

namespace hosted {

struct HostedSettings {
  std::string address = "127.0.0.1";
  int port = 0;
  int threads = 1;
  std::string state;    // folder of hosted.sqlite3 and outbox/
  std::string project = "turfstorm-local";
  // The base of links and short URLs; empty: http://127.0.0.1:<port>.
  std::string publicBaseUrl;
  engine::crypto::Ed25519PrivateKey identityKey;
  int sendsPerAddressPerHour = 5;
  int linkCodeCallsPerClientPerHour = 30;
  int shrinkPerCredentialPerMinute = 60;
  // The remote configuration served by GET /config; empty serves no values.
  std::string remoteConfigFile;
  int geoipPerAddressPerMinute = 60;
  int pushesPerSenderPerMinute = 30;
  int pushesPerTargetPerMinute = 5;
};

// Reads and checks the file and the private key it names.
engine::Result<HostedSettings> LoadHostedSettings(const std::string& path);
// Writes what is missing under DIR/hosted; gives the settings file's path.
// A new settings file names `remoteConfigFile` (when given) as its remote
// configuration.
engine::Result<std::string> InitHostedServices(const std::string& servicesDir, const std::string& remoteConfigFile = "");

}  // namespace hosted
