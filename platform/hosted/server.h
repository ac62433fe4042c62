// HostedServer: the hosted services of the game on one machine: sign-in by
// e-mail link and code (mail goes to an outbox folder), identity and refresh
// tokens, callable functions (POST /fn/<name>), item progress, presence, the
// link shortener (GET /s/<key>), with admin switches for tests. The wire is
// described in docs/hosted-protocol.md.
//
// A caller is known only by its credential: "Authorization: Bearer <identity
// token>" for a user, "X-Turfstorm-Device: <vendor id>.<secret>" for a device
// registered through POST /device/register.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/db/database.h"
#include "platform/engine/crypto.h"
#include "platform/engine/result.h"
#include "platform/hosted/delayed_replies.h"
#include "platform/hosted/hosted_settings.h"
#include "platform/hosted/remote_config_file.h"
#include "platform/net/http_server.h"
#include "platform/net/rate_limiter.h"

namespace hosted {

class HostedServer {
 public:
  static engine::Result<std::unique_ptr<HostedServer>> Start(const HostedSettings& settings);
  ~HostedServer();
  HostedServer(const HostedServer&) = delete;
  HostedServer& operator=(const HostedServer&) = delete;

  std::uint16_t port() const { return http_.port(); }
  // Finishes replies in flight; held replies (the never-answer switch) are dropped.
  void Stop();
  // The admin socket's commands (docs/hosted-protocol.md): "switch", "clear",
  // "clock", "stats", "geoip".
  nlohmann::json Admin(const nlohmann::json& command);

  // Seconds since the epoch on the server's clock (with the admin offset).
  std::int64_t Now() const;
  std::int64_t NowMs() const;

  // What a function answers: a result map, or an error status and message.
  struct Outcome {
    int status = 200;
    nlohmann::json result = nlohmann::json::object();
    // The result is the whole body (the /auth routes), not {"result": ...}.
    bool bare = false;
    std::string message;
    // Runs after the write committed, before the reply (the outbox).
    std::function<void()> afterCommit;
    // When set, takes the reply instead of the rendered outcome (a long poll
    // that waits).
    std::function<void(net::HttpServer::Reply)> replyInstead;
  };
  struct Caller {
    std::string uid;     // from the identity token
    std::string email;
    std::string vendor;  // from the device credential
    std::string remote;  // the peer address
    // The request's body while the function runs (for member order).
    const std::string* body = nullptr;
  };

 private:
  explicit HostedServer(const HostedSettings& settings);

  using Reply = net::HttpServer::Reply;
  enum class Needs { Nothing, User, Device, Either };
  using Function = std::function<void(const Caller&, const nlohmann::json& data, Reply)>;
  struct FunctionEntry {
    Needs needs;
    Function run;
  };

  void Route(const std::string& method, const std::string& path, net::HttpServer::Handler handler);
  bool ApplySwitch(const std::string& path, Reply& reply);
  void CallFunction(const net::HttpRequest& request, Reply reply);
  std::optional<Caller> Identify(const net::HttpRequest& request, std::string& refusal);
  // Runs `job` on the writer thread inside its transaction; replies after the commit.
  void Mutate(Reply reply, std::function<Outcome(db::Connection&)> job);
  // Runs `job` on the read connection and replies.
  void Query(Reply reply, const std::function<Outcome(db::Connection&)>& job);
  void RegisterFunctions();
  void RegisterAccountFunctions();
  void RegisterGameFunctions();
  void RegisterAuthRoutes();
  void RegisterServiceRoutes();  // configuration, country, time
  void RegisterSinkRoutes();     // analytics, crash reports
  void RegisterMessaging();      // push tokens, the long poll, push functions
  // The device calling a device route; nothing when a refusal was answered.
  std::optional<Caller> RequireDevice(const net::HttpRequest& request, Reply& reply);
  // Answers the devices' waiting polls with what arrived for them.
  void WakePollers(const std::vector<std::string>& vendors);
  nlohmann::json MessagesAfter(const std::string& vendor, std::int64_t after);
  // Answers with the device's messages after `after` (500 when they cannot be read).
  void AnswerPoll(const std::string& vendor, std::int64_t after, const Reply& reply);

  // Sign-in mail: a new link and code for the address (older ones die).
  Outcome SendSignInMail(db::Connection& c, const std::string& email, const std::string& kind);
  Outcome SendLink(db::Connection& c, const nlohmann::json& data);
  std::string PublicBase() const;
  // {id_token, refresh_token, expires_in, user} for the user; a new refresh
  // token unless one is given.
  nlohmann::json SessionFor(db::Connection& c, const std::string& uid, std::string refreshToken);
  net::RateLimiter::Clock::time_point LimiterNow() const;

  HostedSettings settings_;
  engine::crypto::Ed25519PublicKey publicKey_;
  std::unique_ptr<db::Database> db_;
  net::HttpServer http_;
  std::map<std::string, FunctionEntry> functions_;
  net::RateLimiter sendsPerAddress_;
  net::RateLimiter codeCallsPerClient_;
  net::RateLimiter shrinksPerCredential_;
  net::RateLimiter geoipPerAddress_;
  net::RateLimiter pushesPerSender_;
  net::RateLimiter pushesPerTarget_;
  RemoteConfigFile remoteConfig_;
  DelayedReplies delayed_;
  std::atomic<std::int64_t> outboxNumber_{0};

  struct Switch {
    int fail = 0;
    bool never = false;
    int delayMs = 0;
    std::optional<int> status;
    nlohmann::json body;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Switch> switches_;
  std::vector<Reply> held_;
  std::map<std::string, std::int64_t> requests_;
  std::atomic<std::int64_t> clockOffset_{0};

  // Polls waiting for a message, by vendor id.
  struct Poller {
    std::int64_t after = 0;
    Reply reply;
  };
  std::mutex pollMutex_;
  std::multimap<std::string, std::shared_ptr<Poller>> pollers_;
};

}  // namespace hosted
