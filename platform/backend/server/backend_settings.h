// The backend server's settings file and its keys.
//
// `turfstorm-backend init --services DIR` writes DIR/backend/settings.json and
// the session key beside it (mode 0600) when they are missing, and makes sure
// the two keys it shares exist: the relay ticket key DIR/keys/relay_ticket.key
// and the hosted server's identity key pair under DIR/hosted/, of which the
// backend reads only the public half. It checks identity tokens and can never
// mint one.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/crypto.h"
#include "platform/engine/result.h"
#include "platform/net/secret.h"

namespace backend::server {

inline constexpr int kDefaultPort = 47820;

enum class SortOrder { Descending, Ascending };
enum class ScoreOperator { Best, Set, Increment };

struct BoardSettings {
  SortOrder sort = SortOrder::Descending;
  ScoreOperator op = ScoreOperator::Best;
};

struct BackendSettings {
  std::string address = "127.0.0.1";
  int port = kDefaultPort;
  int threads = 4;
  std::string state;     // the server's own folder (its log)
  std::string database;  // "sqlite:PATH" or "postgres://user@127.0.0.1:PORT/name"
  net::Secret sessionKey;
  engine::crypto::Ed25519PublicKey identityKey;
  net::Secret relayTicketKey;
  std::string hostedProjectId = "turfstorm-local";
  // Names the build; a log-in with another key is refused, but it is no secret.
  std::string serverKey;
  std::int64_t sessionSeconds = 7 * 24 * 3600;
  std::int64_t refreshSeconds = 30 * 24 * 3600;
  std::int64_t relayTicketSeconds = 600;
  int notificationsPerSenderPerMinute = 30;
  int deviceFailuresPerMinute = 10;
  // The realtime socket: a ping every interval (a peer silent for three is
  // dropped), and each session's messages a second with their burst.
  int socketPingMs = 10000;
  int socketMessagesPerSecond = 50;
  int socketMessageBurst = 100;
  std::map<std::string, BoardSettings> boards;
};

// Reads and checks the file and the keys it names.
engine::Result<BackendSettings> LoadBackendSettings(const std::string& path);
// Writes what is missing; gives the settings file's path.
engine::Result<std::string> InitBackendServices(const std::string& servicesDir);

}  // namespace backend::server
