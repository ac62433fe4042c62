// LoopbackBackend: the real turfstorm-backend program on 127.0.0.1, started
// through net::ChildServer on fresh keys in a folder of its own (SQLite, or
// a PostgreSQL database given by URL), for tests of the backend and of the
// game's client of it. As a test tool it mints identity tokens with the
// folder's development identity key, so custom log-ins work as the hosted
// services' would. Client contexts log in over HTTP and hold their session
// and their socket.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/testing/client_context.h"
#include "platform/backend/testing/wire_loop.h"
#include "platform/engine/crypto.h"
#include "platform/engine/result.h"
#include "platform/net/child_server.h"
#include "platform/net/http_client.h"

namespace backend::testing {

struct LoopbackOptions {
  // "" for SQLite in the folder, else a postgres:// URL of an empty database.
  std::string database;
  // Members merged into the settings file before the server starts, such
  // as {"socket_ping_ms": 200}.
  nlohmann::json settings = nlohmann::json::object();
};

struct HttpReply {
  int status = 0;
  nlohmann::json body;
  // The refusal's code ("" when it is none).
  std::string code() const;
};

class LoopbackBackend {
 public:
  static engine::Result<std::unique_ptr<LoopbackBackend>> Start(LoopbackOptions options = {});
  ~LoopbackBackend();
  LoopbackBackend(const LoopbackBackend&) = delete;
  LoopbackBackend& operator=(const LoopbackBackend&) = delete;

  int port() const { return server_->port(); }
  std::string Url(const std::string& path) const { return server_->Url(path); }
  const std::string& serverKey() const { return serverKey_; }
  const std::string& services() const { return server_->services(); }
  net::ChildServer& server() { return *server_; }
  WireLoop& loop() { return *loop_; }

  // One admin command; an unreachable server gives {"error": ...}.
  nlohmann::json Admin(const nlohmann::json& command) const;
  // Stops the program (SIGTERM) and starts it again on the same folder.
  engine::Result<void> Restart();

  // An identity token of the hosted services for this custom id.
  std::string IdToken(const std::string& customId, std::int64_t lifetimeSeconds = 3600) const;
  HttpReply Call(const std::string& method, const std::string& path, const nlohmann::json& body,
                 const std::string& token = "");
  HttpReply Post(const std::string& path, const nlohmann::json& body, const std::string& token = "") {
    return Call("POST", path, body, token);
  }

  // A new session (a device log-in, or a custom one as a signed-in player),
  // without a socket yet. A failed log-in gives a context without a token.
  ClientContext Device(const std::string& deviceId);
  ClientContext Custom(const std::string& customId);
  // Opens the context's socket ("appear_online=false&lang=de", say).
  engine::Result<void> Connect(ClientContext& client, const std::string& query = "");

  // Waits (a bounded number of milliseconds) until `done` holds, running the
  // main thread's queue meanwhile; on failure prints what the server holds
  // and every frame it sent, and gives false.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Sends a call and waits for its reply (null when none came).
  nlohmann::json Request(ClientContext& client, const std::string& call,
                         nlohmann::json members = nlohmann::json::object());

 private:
  LoopbackBackend() = default;

  std::unique_ptr<net::ChildServer> server_;
  std::string folder_;
  std::string serverKey_;
  engine::crypto::Ed25519PrivateKey identityKey_;
  std::string projectId_;
  std::unique_ptr<WireLoop> loop_;
  net::HttpClient http_;
};

}  // namespace backend::testing
