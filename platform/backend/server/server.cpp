/*
 * Builds and starts the backend, and gives its HTTP routes one common path. A call is counted, may
 * be caught by an admin switch, has its body parsed and, on a session route, its caller
 * authenticated before the handler runs. The handler then reads through Query or writes through
 * Mutate, and refusals travel as exceptions until Route or Mutate turns them into JSON errors.
 * HTTP calls and admin commands share the switches, request counts and held replies, which mutex_
 * guards. Time checks go through NowMs, so an admin clock offset moves token expiry as well.
 */
#include "platform/backend/server/server.h"

#include <tuple>

#include "platform/backend/server/api_error.h"
#include "platform/backend/server/store.h"
#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"
#include "platform/engine/log.h"
#include "platform/hosted/members.h"
#include "platform/hosted/store.h"
#include "platform/hosted/token.h"

namespace backend::server {

namespace {

using nlohmann::json;
using net::HttpResponse;

// The one shape of an error on the wire: {"error": {"code": ..., "message": ...}}, with the HTTP
// status beside it.
HttpResponse ErrorResponse(int status, const std::string& code, const std::string& message) {
  return HttpResponse::Json(status, {{"error", {{"code", code}, {"message", message}}}});
}

HttpResponse ErrorResponse(const ApiError& error) { return ErrorResponse(error.status, error.code, error.what()); }

// Carries no detail on purpose of the reply: callers log the cause themselves, and the client sees
// just this fixed text.
HttpResponse Internal() { return ErrorResponse(500, "INTERNAL", "internal error"); }

}  // namespace

// Sets up members without opening or listening; the steps that can fail are in Start, which can
// return their errors. Both limiters count over windows of one minute.
BackendServer::BackendServer(const BackendSettings& settings)
    : settings_(settings),
      http_(net::HttpServerOptions{.name = "backend",
                                   .address = settings.address,
                                   .port = static_cast<std::uint16_t>(settings.port),
                                   .threads = settings.threads}),
      deviceFailures_(settings.deviceFailuresPerMinute, std::chrono::minutes(1)),
      notificationsPerSender_(settings.notificationsPerSenderPerMinute, std::chrono::minutes(1)) {}

// The order matters: the database comes first because Realtime holds a reference to it, and the
// routes are registered before http_ starts so that no call meets a half-filled table. An early
// return destroys the server, which runs Stop on whatever was built so far.
engine::Result<std::unique_ptr<BackendServer>> BackendServer::Start(const BackendSettings& settings) {
  std::unique_ptr<BackendServer> server(new BackendServer(settings));
  auto db = db::Database::Open(settings.database, BackendSchema());
  if (!db.ok()) return db.error();
  server->db_ = std::move(db.value());
  // The lambdas keep this raw pointer. It stays good after the return, since moving the unique_ptr
  // does not move the server itself.
  BackendServer* self = server.get();
  server->realtime_ = std::make_unique<Realtime>(server->settings_, *server->db_, [self] { return self->NowMs(); },
                                                 server->http_.executor());
  server->http_.OnUpgrade("/v1/socket", server->realtime_->Route());
  server->notices_.SetSink([self](const Notice& notice) { self->realtime_->Deliver(notice); });
  server->RegisterAccountRoutes();
  server->RegisterSocialRoutes();
  server->RegisterLeaderboardRoutes();
  server->RegisterRpcRoutes();
  auto started = server->http_.Start();
  if (!started.ok()) return started.error();
  return server;
}

BackendServer::~BackendServer() { Stop(); }

void BackendServer::Stop() {
  std::vector<Reply> held;
  {
    // The held replies are taken out under the lock but destroyed after it, so closing connections
    // never runs with mutex_ held.
    std::lock_guard lock(mutex_);
    held.swap(held_);
  }
  held.clear();  // their connections close
  http_.Stop(10);
  // Null when Start gave up because the database did not open.
  if (realtime_) realtime_->Stop();
}

// System time plus the admin offset. With offset_seconds 3600 the result is 3,600,000 ms ahead, so
// a token with 30 minutes left already counts as expired.
std::int64_t BackendServer::NowMs() const {
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return now.count() + clockOffsetMs_.load();
}

// Puts NowMs on the limiter's time type, so that windows measured with it follow the admin offset
// too.
net::RateLimiter::Clock::time_point BackendServer::LimiterNow() const {
  return net::RateLimiter::Clock::time_point(std::chrono::milliseconds(NowMs()));
}

void BackendServer::Route(const std::string& method, const std::string& path, Handler handler) {
  http_.Handle(method, path, [this, handler = std::move(handler)](const net::HttpRequest& request, Reply reply) {
    {
      // Counting comes before the switch, so calls that are failed, dropped or held still show in
      // "stats". The lock ends here because ApplySwitch takes the same mutex.
      std::lock_guard lock(mutex_);
      ++requests_[request.Path()];
    }
    // May replace `reply` with a delaying one, in which case the error replies below leave late as
    // well.
    if (ApplySwitch(request.Path(), reply)) return;
    try {
      // With exceptions turned off, malformed JSON parses to a discarded value. That is not an
      // object, so it gets the same 400 as a body such as [1] or 5.
      json body = request.body.empty() ? json::object() : json::parse(request.body, nullptr, false);
      if (!body.is_object()) throw BadRequest("the body is not a JSON object");
      // The handler gets a copy of `reply`; the original must stay usable for the catch blocks.
      handler(request, body, reply);
    } catch (const ApiError& error) {
      reply(ErrorResponse(error));
    } catch (const hosted::BadRequest& bad) {
      reply(ErrorResponse(400, "BAD_REQUEST", bad.what()));
    } catch (const std::exception& e) {
      // The cause goes to the log alone; the caller gets the fixed INTERNAL answer.
      engine::Log::Error(std::string("[backend] a route failed: ") + e.what());
      reply(Internal());
    }
  });
}

void BackendServer::SessionRoute(const std::string& method, const std::string& path, bool custom,
                                 CallerHandler handler) {
  Route(method, path, [this, custom, handler = std::move(handler)](const net::HttpRequest& request, const json& body,
                                                                   Reply reply) {
    // Throws when the caller is refused. Route's catch blocks answer, and the handler is not
    // reached.
    Caller caller = Authenticate(request, custom);
    handler(caller, request, body, reply);
  });
}

// Checks in two stages: the token's signature, kind and expiry first, then the session in the
// database. The second is needed because a signed token keeps verifying until its expiry, even
// after a log-out or the account's deletion.
BackendServer::Caller BackendServer::Authenticate(const net::HttpRequest& request, bool custom) {
  std::string bearer = request.Header("Authorization");
  // rfind with position 0 is a prefix test. The prefix is 7 characters long, which is what
  // substr(7) below cuts off.
  if (bearer.rfind("Bearer ", 0) != 0) throw Unauthenticated("a session token is required (Authorization: Bearer)");
  // Asking for kind "session" keeps a refresh token from being used for calls. Token times are in
  // seconds, hence the division.
  auto claims = VerifySessionToken(std::string_view(bearer).substr(7), settings_.sessionKey.reveal(), "session",
                                   NowMs() / 1000);
  if (!claims.ok()) throw Unauthenticated("session token refused: " + claims.error().message);
  Caller caller{claims.value(), "", std::nullopt};
  bool live = false;
  Read([&](db::Connection& c) {
    if (auto session = LoadLiveSession(c, caller.claims.userId, caller.claims.sessionId)) {
      live = true;
      // Name and custom id come from the database rather than from the claims, which were fixed
      // when the token was minted.
      caller.username = session->username;
      caller.customId = session->customId;
    }
  });
  if (!live) throw Unauthenticated("the session was logged out, or its account deleted");
  if (custom && !caller.customId)
    throw PermissionDenied("this needs an account with a custom id; link one and refresh the session");
  return caller;
}

void BackendServer::CheckServerKey(const net::HttpRequest& request) const {
  if (request.Header("X-Turfstorm-Server-Key") != settings_.serverKey)
    throw Unauthenticated("the server key (X-Turfstorm-Server-Key) is not this server's");
}

// Queues the job and returns its answer from the completion callback. Exceptions are caught inside
// the job and become an engine::Error, which makes the write fail; `refusal` keeps the status and
// code that such an error cannot carry.
void BackendServer::Mutate(Reply reply, Job job) {
  // Shared, because both callbacks use these after Mutate's own frame may be gone.
  auto outcome = std::make_shared<Outcome>();
  auto refusal = std::make_shared<std::optional<ApiError>>();
  db_->Write(
      [outcome, refusal, job = std::move(job)](db::Connection& c) -> engine::Result<void> {
        try {
          *outcome = job(c);
        } catch (const ApiError& error) {
          *refusal = error;
          return engine::Error{error.what()};
        } catch (const hosted::BadRequest& bad) {
          *refusal = BadRequest(bad.what());
          return engine::Error{bad.what()};
        } catch (const std::exception& e) {
          return engine::Error{e.what()};
        }
        return {};
      },
      [this, outcome, refusal, reply](engine::Result<void> written) {
        // Looked at before `written`: a refused job also fails the write, and would otherwise be
        // logged and answered as a 500.
        if (refusal->has_value()) return reply(ErrorResponse(**refusal));
        if (!written.ok()) {
          engine::Log::Error("[backend] a write failed: " + written.error().message);
          return reply(Internal());
        }
        // Reached only after a successful write, so nobody is notified of a change that did not
        // take place.
        notices_.Deliver(outcome->notices);
        reply(HttpResponse::Json(200, outcome->body));
      });
}

// Uses the body alone; notices in the outcome are not delivered on this path. A refusal leaves as
// an exception for Route to answer.
void BackendServer::Query(Reply reply, const Job& job) {
  Outcome outcome;
  Read([&](db::Connection& c) { outcome = job(c); });
  reply(HttpResponse::Json(200, outcome.body));
}

// Carries exceptions around the database layer: they are caught inside the callback and thrown
// again once the read has returned. A refusal keeps its type and so its status, while other
// failures become a runtime_error, which Route logs and answers with 500.
void BackendServer::Read(const std::function<void(db::Connection&)>& read) {
  std::optional<ApiError> refusal;
  auto done = db_->Read([&](db::Connection& c) -> engine::Result<void> {
    try {
      read(c);
    } catch (const ApiError& error) {
      refusal = error;
    } catch (const hosted::BadRequest& bad) {
      refusal = BadRequest(bad.what());
    } catch (const std::exception& e) {
      return engine::Error{e.what()};
    }
    return {};
  });
  if (refusal) throw *refusal;
  if (!done.ok()) throw std::runtime_error("a read failed: " + done.error().message);
}

// Mints a session token and a refresh token that differ only in kind and expiry. An empty
// sessionId starts a new session; a given one is kept, so the new tokens belong to the same
// session. `vars` must be a JSON object, since erasing by key throws on other types.
json BackendServer::NewSession(const std::string& userId, const std::string& username, const json& vars,
                               bool created, std::string sessionId) {
  SessionClaims claims;
  claims.userId = userId;
  claims.username = username;
  claims.sessionId = sessionId.empty() ? NewUuid() : std::move(sessionId);
  // The identity token proved who logged in; it is never carried further.
  claims.vars = vars;
  claims.vars.erase("firebase_token");
  claims.issuedAt = NowMs() / 1000;
  claims.kind = "session";
  // Both lifetimes count from the same issue time: issued at 1000 with sessionSeconds 600, the
  // session token expires at 1600.
  claims.expiresAt = claims.issuedAt + settings_.sessionSeconds;
  std::string token = MintSessionToken(claims, settings_.sessionKey.reveal());
  claims.kind = "refresh";
  claims.expiresAt = claims.issuedAt + settings_.refreshSeconds;
  std::string refresh = MintSessionToken(claims, settings_.sessionKey.reveal());
  return {{"token", token}, {"refresh_token", refresh}, {"created", created}};
}

void BackendServer::CheckIdentityToken(const std::string& token, const std::string& customId) const {
  if (token.empty()) throw Unauthenticated("an identity token of the hosted services is required");
  auto claims = hosted::VerifyIdToken(token, settings_.identityKey, settings_.hostedProjectId, NowMs() / 1000);
  if (!claims.ok()) throw Unauthenticated("identity token refused: " + claims.error().message);
  // A valid token proves just its own subject. Without this comparison, one user's token would do
  // for another's custom id.
  if (claims->subject != customId) throw Unauthenticated("the identity token is another user's");
}

// Gives "<position>.<mac>", both parts base64url. The client can read the position but cannot
// change it unnoticed.
std::string BackendServer::SealCursor(const json& position) const {
  std::string text = position.dump();
  // The "cursor:" prefix keeps these MACs apart from session token signatures made with the same
  // key, whose input has no colon. The first 16 of the 32 bytes are kept, and OpenCursor must cut
  // to the same length.
  std::string mac = engine::crypto::HmacSha256(settings_.sessionKey.reveal(), "cursor:" + text).substr(0, 16);
  return engine::Base64::EncodeUrl(text) + "." + engine::Base64::EncodeUrl(mac);
}

json BackendServer::OpenCursor(const std::string& cursor) const {
  // Base64url has no dot in its alphabet, so the first dot is the separator.
  auto dot = cursor.find('.');
  if (dot != std::string::npos) {
    auto text = engine::Base64::DecodeUrl(std::string_view(cursor).substr(0, dot));
    auto mac = engine::Base64::DecodeUrl(std::string_view(cursor).substr(dot + 1));
    if (text.ok() && mac.ok()) {
      std::string expected =
          engine::crypto::HmacSha256(settings_.sessionKey.reveal(), "cursor:" + text.value()).substr(0, 16);
      // The MAC is checked before the text is parsed. A missing dot, bad base64, a wrong MAC and a
      // non-object all end in the same 400 below.
      if (engine::crypto::ConstantTimeEqual(mac.value(), expected)) {
        json position = json::parse(text.value(), nullptr, false);
        if (position.is_object()) return position;
      }
    }
  }
  throw BadRequest("the cursor is not one this server gave");
}

// Modes apply in the order never, drop, fail, delay, and drop and fail use themselves up. With
// drop 1, fail 2 and delay_ms 50, the first call gets no answer, the second and third get 503, and
// later calls run with replies 50 ms late.
bool BackendServer::ApplySwitch(const std::string& path, Reply& reply) {
  int delayMs = 0;
  {
    std::lock_guard lock(mutex_);
    auto found = switches_.find(path);
    if (found == switches_.end()) return false;
    Switch& active = found->second;
    if (active.never) {
      // The stored copy keeps the call open until "clear" or Stop lets it go.
      held_.push_back(reply);
      return true;
    }
    if (active.drop > 0) {
      --active.drop;
      return true;  // the reply is dropped: the connection closes unanswered
    }
    if (active.fail > 0) {
      --active.fail;
    } else {
      delayMs = active.delayMs;
      if (delayMs == 0) return false;
    }
  }
  // Zero here means the fail branch was taken, as the delay branch has already returned on zero.
  // The reply is sent after the lock is released.
  if (delayMs == 0) {
    reply(ErrorResponse(503, "UNAVAILABLE", "failing on purpose (admin switch)"));
    return true;
  }
  // The call runs as usual; its reply leaves late.
  Reply original = reply;
  // `original` is captured by value: `reply` itself is being overwritten, and a reference to it
  // would make the wrapper call itself.
  reply = [original, delayed = &delayed_, delayMs](HttpResponse response) {
    delayed->After(std::chrono::milliseconds(delayMs), [original, response] { original(response); });
  };
  return false;
}

// Makes test data in a single write per command, run to its end before the answer is built. "ids"
// lists the new users for bulk_friends and stays empty for bulk_users.
json BackendServer::Bulk(const json& command) {
  std::string cmd = command.value("cmd", "");
  int count = command.value("count", 0);
  if (count < 1 || count > 1000000) return {{"error", "\"count\" must be 1 to 1000000"}};
  std::int64_t now = NowMs();
  json made = json::array();
  engine::Result<void> written = engine::Error{"nothing"};
  if (cmd == "bulk_users") {
    // Device accounts "<prefix><n>" with one secret, as a load test logs in to them.
    std::string prefix = command.value("prefix", "bulk-");
    // Hashed once, since the accounts share the secret. Their ids count from zero: prefix "bulk-"
    // and count 3 give bulk-0, bulk-1 and bulk-2.
    std::string hash = hosted::HashHex(command.value("secret", "secret"));
    written = db_->WriteNow([&](db::Connection& c) -> engine::Result<void> {
      try {
        for (int i = 0; i < count; ++i) {
          UserRow user = CreateUser(c, now);
          hosted::Done(hosted::Sql(c, "INSERT INTO devices (id, user_id, secret_hash, create_time) VALUES ($1, $2, $3, $4)",
                                   prefix + std::to_string(i), user.id, hash, now));
        }
      } catch (const std::exception& e) {
        return engine::Error{e.what()};
      }
      return {};
    });
  } else {
    // New custom-id users who are all friends of the user (or hold its request).
    std::string userId = command.value("user_id", "");
    int state = command.value("state", 0);
    if (state < 0 || state > 2) return {{"error", "\"state\" must be 0, 1 or 2"}};
    // The state as seen from the other side: 0 stays 0, 1 becomes 2 and 2 becomes 1.
    int mirrored = state == 0 ? 0 : 3 - state;
    written = db_->WriteNow([&](db::Connection& c) -> engine::Result<void> {
      try {
        // Checked inside the write, before the first insert, so an unknown user leaves no new
        // accounts behind.
        if (!LoadUser(c, userId)) return engine::Error{"no user " + userId};
        for (int i = 0; i < count; ++i) {
          UserRow user = CreateUser(c, now);
          hosted::Done(hosted::Sql(c, "UPDATE users SET custom_id = $2 WHERE id = $1", user.id, "bulk-" + user.id));
          // A friendship is two rows, one per direction, and both must be written for the two
          // users to agree.
          for (const auto& [from, to, st] : {std::tuple{userId, user.id, state}, std::tuple{user.id, userId, mirrored}}) {
            // Adding i gives each new friend its own update_time, one millisecond after the one
            // before.
            hosted::Done(hosted::Sql(c,
                                     "INSERT INTO friends (user_id, friend_id, state, update_time) VALUES ($1, $2, $3, $4)",
                                     from, to, st, now + i));
          }
          made.push_back(user.id);
        }
      } catch (const std::exception& e) {
        return engine::Error{e.what()};
      }
      return {};
    });
  }
  if (!written.ok()) return {{"error", written.error().message}};
  return {{"ok", true}, {"created", count}, {"ids", made}};
}

json BackendServer::Admin(const json& command) {
  std::string cmd = command.value("cmd", "");
  // The realtime side is asked first, so a command it answers never reaches the ones below.
  if (auto answer = realtime_->Admin(command)) return *answer;
  if (cmd == "switch") {
    if (!command.contains("route") || !command["route"].is_string()) return {{"error", "\"route\" is missing"}};
    Switch s;
    s.fail = command.value("fail", 0);
    s.drop = command.value("drop", 0);
    s.delayMs = command.value("delay_ms", 0);
    s.never = command.value("never", false);
    std::lock_guard lock(mutex_);
    // Replaces the route's whole switch. Fields left out fall back to zero or false, so a command
    // with just "route" turns it off, though calls already held stay held.
    switches_[command["route"].get<std::string>()] = s;
    return {{"ok", true}};
  }
  if (cmd == "clear") {
    std::vector<Reply> held;
    {
      std::lock_guard lock(mutex_);
      switches_.clear();
      // Swapped out so that the replies are destroyed on return, outside the lock, after their
      // number has gone into "dropped".
      held.swap(held_);
    }
    realtime_->Admin({{"cmd", "socket_clear"}});
    return {{"ok", true}, {"dropped", held.size()}};
  }
  if (cmd == "bulk_users" || cmd == "bulk_friends") return Bulk(command);
  if (cmd == "snapshot") {
    json counts = json::object();
    // Admin does not run behind Route, so a failed read has to be turned into an answer here.
    try {
      Read([&](db::Connection& c) {
        for (const char* table : {"users", "devices", "friends", "records", "notifications", "revoked_sessions"}) {
          // The table names are this list's, never a command's.
          auto& st = hosted::Sql(c, std::string("SELECT COUNT(*) FROM ") + table);
          counts[table] = hosted::Row(st) ? st.Int(0) : 0;
          st.Reset();
        }
      });
    } catch (const std::exception& e) {
      return {{"error", e.what()}};
    }
    return {{"rows", counts}, {"commits", db_->commits()}, {"now_ms", NowMs()}};
  }
  if (cmd == "clock") {
    // Sets the offset rather than adding to it; leaving out offset_seconds returns to real time.
    // The cast makes value() read a 64-bit number instead of an int.
    clockOffsetMs_ = command.value("offset_seconds", static_cast<std::int64_t>(0)) * 1000;
    return {{"ok", true}, {"now_ms", NowMs()}};
  }
  if (cmd == "notices") {
    json list = json::array();
    // Copied into the answer before the optional clear, which would otherwise empty the list being
    // returned.
    for (const Notice& notice : notices_.Captured()) list.push_back(ToJson(notice));
    if (command.value("clear", false)) notices_.Clear();
    return {{"notices", list}};
  }
  if (cmd == "stats") {
    std::lock_guard lock(mutex_);
    return {{"requests", requests_}, {"commits", db_->commits()}, {"now_ms", NowMs()}};
  }
  return {{"error", "unknown command \"" + cmd + "\""}};
}

}  // namespace backend::server
