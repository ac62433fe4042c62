// BackendServer: the game backend on one machine: sessions by device or
// custom id, accounts and their links, users, friends, leaderboards, the
// game's remote procedures and relay tickets, with admin commands for tests.
// The realtime socket (/v1/socket) carries status, follows, notices and
// parties. The wire is described in docs/backend-protocol.md.
//
// A caller is known only by its session token ("Authorization: Bearer");
// log-ins carry the build's server key ("X-Turfstorm-Server-Key"). A payload
// member naming a user is checked against the session, never believed.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/server/backend_settings.h"
#include "platform/backend/server/notices.h"
#include "platform/backend/server/realtime.h"
#include "platform/backend/server/session_token.h"
#include "platform/db/database.h"
#include "platform/engine/result.h"
#include "platform/hosted/delayed_replies.h"
#include "platform/net/http_server.h"
#include "platform/net/rate_limiter.h"

namespace backend::server {

class BackendServer {
 public:
  static engine::Result<std::unique_ptr<BackendServer>> Start(const BackendSettings& settings);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  std::uint16_t port() const { return http_.port(); }
  void Stop();
  // The admin socket's commands (docs/backend-protocol.md).
  nlohmann::json Admin(const nlohmann::json& command);
  Notices& notices() { return notices_; }

  // Milliseconds since the epoch on the server's clock (with the admin offset).
  std::int64_t NowMs() const;

  // Who calls, from a checked session token and the user's row.
  struct Caller {
    SessionClaims claims;
    std::string username;
    std::optional<std::string> customId;
  };
  // What a route answers after its write committed.
  struct Outcome {
    nlohmann::json body = nlohmann::json::object();
    std::vector<Notice> notices;
  };

 private:
  explicit BackendServer(const BackendSettings& settings);

  using Reply = net::HttpServer::Reply;
  using Job = std::function<Outcome(db::Connection&)>;
  using Handler = std::function<void(const net::HttpRequest&, const nlohmann::json& body, Reply)>;
  using CallerHandler = std::function<void(const Caller&, const net::HttpRequest&, const nlohmann::json& body, Reply)>;

  // A route whose body is a JSON object (an empty body reads as {}).
  void Route(const std::string& method, const std::string& path, Handler handler);
  // A route for a session; `custom`: only for users who hold a custom id.
  void SessionRoute(const std::string& method, const std::string& path, bool custom, CallerHandler handler);
  Caller Authenticate(const net::HttpRequest& request, bool custom);
  void CheckServerKey(const net::HttpRequest& request) const;
  // True when an admin switch answered, dropped or held the call.
  bool ApplySwitch(const std::string& path, Reply& reply);
  nlohmann::json Bulk(const nlohmann::json& command);

  // Runs `job` on the writer inside its transaction; replies after the commit.
  void Mutate(Reply reply, Job job);
  // Runs `job` on a read connection and replies.
  void Query(Reply reply, const Job& job);
  // Runs `read` on a read connection; an ApiError passes through.
  void Read(const std::function<void(db::Connection&)>& read);

  // {token, refresh_token, created} for a new session of the user.
  nlohmann::json NewSession(const std::string& userId, const std::string& username, const nlohmann::json& vars,
                            bool created, std::string sessionId = {});
  // Checks an identity token of the hosted server for this custom id.
  void CheckIdentityToken(const std::string& token, const std::string& customId) const;

  void RegisterAccountRoutes();
  void RegisterSocialRoutes();
  void RegisterLeaderboardRoutes();
  void RegisterRpcRoutes();
  Outcome CallProcedure(const std::string& id, const Caller& caller, const nlohmann::json& payload,
                        db::Connection& c);

  // Opaque page cursors: the position as JSON under a MAC of the session key.
  std::string SealCursor(const nlohmann::json& position) const;
  nlohmann::json OpenCursor(const std::string& cursor) const;

  net::RateLimiter::Clock::time_point LimiterNow() const;

  BackendSettings settings_;
  // Declared before the storage, so that notices the storage still answers
  // while it closes find a stopped strand rather than none.
  std::unique_ptr<Realtime> realtime_;
  std::unique_ptr<db::Database> db_;
  net::HttpServer http_;
  Notices notices_;
  net::RateLimiter deviceFailures_;
  net::RateLimiter notificationsPerSender_;
  std::atomic<std::int64_t> clockOffsetMs_{0};
  hosted::DelayedReplies delayed_;
  // Admin switches per route: fail (503) or drop the next calls, delay or
  // never answer every call.
  struct Switch {
    int fail = 0;
    int drop = 0;
    int delayMs = 0;
    bool never = false;
  };
  mutable std::mutex mutex_;
  std::map<std::string, std::int64_t> requests_;
  std::map<std::string, Switch> switches_;
  std::vector<Reply> held_;
};

}  // namespace backend::server
