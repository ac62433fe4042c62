// Log-in, refresh, log-out, the account and its links, relay tickets.
#include "platform/backend/server/api_error.h"
#include "platform/backend/server/members.h"
#include "platform/backend/server/server.h"
#include "platform/backend/server/store.h"
#include "platform/engine/crypto.h"
#include "platform/hosted/members.h"
#include "platform/hosted/store.h"
#include "platform/relay/relay_ticket.h"

namespace backend::server {

namespace {

using hosted::Done;
using hosted::Row;
using hosted::Sql;
using nlohmann::json;

json Vars(const json& body) { return hosted::TextMapMember(body, "vars", 4096); }

// An absent "create" counts as true, so a log-in with an unknown id makes an account unless the
// body says false.
bool Create(const json& body) { return hosted::BoolMember(body, "create").value_or(true); }

// Creations and links of one id wait for each other; the unique keys settle
// what still races.
void LockId(db::Connection& c, const std::string& kind, const std::string& id) {
  // The kind is part of the key, so a device id and a custom id with the same text do not block
  // each other: "device:abc" and "custom:abc" are two locks.
  auto locked = c.LockKey(kind + ":" + id);
  if (!locked.ok()) throw std::runtime_error(locked.error().message);
}

json AccountJson(db::Connection& c, const UserRow& user, bool online) {
  json devices = json::array();
  auto& st = Sql(c, "SELECT id FROM devices WHERE user_id = $1 ORDER BY id", user.id);
  while (Row(st)) devices.push_back({{"id", st.Text(0)}});
  // The statement is finished before UserJson gets the same connection to work with.
  st.Reset();
  json account = {{"user", UserJson(c, user, online)}, {"devices", devices}};
  if (user.customId) account["custom_id"] = *user.customId;
  return account;
}

// Removes every row of the user; the user's friends and requesters are told.
std::vector<Notice> DeleteUser(db::Connection& c, const BackendServer::Caller& caller, std::int64_t nowMs) {
  std::vector<Notice> notices;
  // The friends are read before anything is deleted, because the rows that name them are the first
  // to go below.
  auto& st = Sql(c, "SELECT friend_id FROM friends WHERE user_id = $1", caller.claims.userId);
  while (Row(st)) {
    json content = {{"message", "the account was deleted"},
                    {"user_id", caller.claims.userId},
                    {"user_name", caller.username}};
    notices.push_back(Notice{NewUuid(), st.Text(0), "friend_removed", content.dump(), kNoticeFriendRemoved, "", false,
                             nowMs});
  }
  st.Reset();
  const std::string& id = caller.claims.userId;
  // Rows are removed in both directions, so no other account's list keeps an entry for the deleted
  // id.
  Done(Sql(c, "DELETE FROM friends WHERE user_id = $1 OR friend_id = $1", id));
  Done(Sql(c, "DELETE FROM records WHERE owner_id = $1", id));
  Done(Sql(c, "DELETE FROM notifications WHERE user_id = $1", id));
  Done(Sql(c, "DELETE FROM devices WHERE user_id = $1", id));
  // The users row goes last, after the rows that name it. From then on a refresh finds no user
  // name and is refused, though its token may still verify.
  Done(Sql(c, "DELETE FROM users WHERE id = $1", id));
  return notices;
}

}  // namespace

void BackendServer::RegisterAccountRoutes() {
  // Logs in by device id and secret. A known device is answered from a read alone; an unknown one
  // goes on to a write that looks again under a lock and creates the account if the device is
  // still missing.
  Route("POST", "/v1/account/authenticate/device", [this](const net::HttpRequest& request, const json& body, Reply reply) {
    CheckServerKey(request);
    std::string id = IdentityId(body, "id", true);
    std::string secret = hosted::TextMember(body, "secret", 256, true);
    if (secret.empty()) throw BadRequest("\"secret\" is empty");
    bool create = Create(body);
    json vars = Vars(body);
    // Only mismatched secrets are counted, through Allow below; this line just asks whether the
    // allowance is used up. It stands before the hashing and the database work, so a blocked
    // device costs neither.
    if (deviceFailures_.Full(id, LimiterNow()))
      throw RateLimited("too many failed log-ins for this device; try again in a minute");
    // The hash is what gets stored and compared; the secret itself does not go into the devices
    // table.
    std::string hash = hosted::HashHex(secret);
    auto refuse = [this, id] {
      deviceFailures_.Allow(id, LimiterNow());
      return Unauthenticated("the device secret does not match");
    };
    // Most log-ins find their device: a read, no write.
    std::optional<std::pair<std::string, std::string>> found;
    // Kept apart from found, so that "no such device" and "wrong secret" stay two outcomes: the
    // first may create an account, the second is refused and counted.
    bool matches = false;
    Read([&](db::Connection& c) {
      auto& st = Sql(c,
                     "SELECT d.user_id, d.secret_hash, u.username FROM devices d JOIN users u ON u.id = d.user_id "
                     "WHERE d.id = $1",
                     id);
      if (Row(st)) {
        found.emplace(st.Text(0), st.Text(2));
        // The comparison takes the same time wherever the hashes first differ, so the time to
        // answer tells nothing about how much of them agrees.
        matches = engine::crypto::ConstantTimeEqual(st.Text(1), hash);
      }
      st.Reset();
    });
    if (found) {
      if (!matches) throw refuse();
      // The flag given to NewSession is true only in the branches of these routes where CreateUser
      // has just run; finding an account or refreshing a session passes false.
      return reply(net::HttpResponse::Json(200, NewSession(found->first, found->second, vars, false)));
    }
    if (!create) throw NotFound("no account has this device id");
    std::int64_t now = NowMs();
    // Shared by the two callbacks below. The write refuses by throwing, so the reply wrapper sees
    // just a response; this flag tells it that the refusal was a wrong secret and must be counted.
    auto mismatch = std::make_shared<bool>(false);
    Mutate([this, reply, mismatch, id](net::HttpResponse response) {
             if (*mismatch) deviceFailures_.Allow(id, LimiterNow());
             reply(std::move(response));
           },
           [this, id, hash, vars, now, mismatch](db::Connection& c) {
             // Another log-in may have created it since the read.
             LockId(c, "device", id);
             // Suppose two first log-ins for one device both miss in the read. The first to get
             // the lock creates the account; the second finds the row here and, with the same
             // secret, gets a session for that same account instead of a second one.
             auto& st = Sql(c,
                            "SELECT d.user_id, d.secret_hash, u.username FROM devices d JOIN users u ON u.id = "
                            "d.user_id WHERE d.id = $1",
                            id);
             if (Row(st)) {
               // The texts are copied out before Reset, since the statement gives up its row
               // there.
               std::string user = st.Text(0), stored = st.Text(1), username = st.Text(2);
               st.Reset();
               if (!engine::crypto::ConstantTimeEqual(stored, hash)) {
                 *mismatch = true;
                 throw Unauthenticated("the device secret does not match");
               }
               return Outcome{NewSession(user, username, vars, false), {}};
             }
             // User and device are made in one write, so a throw at the second step leaves no user
             // behind without a way to log in.
             UserRow user = CreateUser(c, now);
             Done(Sql(c, "INSERT INTO devices (id, user_id, secret_hash, create_time) VALUES ($1, $2, $3, $4)", id,
                      user.id, hash, now));
             return Outcome{NewSession(user.id, user.username, vars, true), {}};
           });
  });

  Route("POST", "/v1/account/authenticate/custom", [this](const net::HttpRequest& request, const json& body, Reply reply) {
    CheckServerKey(request);
    std::string id = IdentityId(body, "id", false);
    bool create = Create(body);
    json vars = Vars(body);
    // The proof for a custom id travels inside "vars"; without it an empty token is checked. The
    // check refuses by throwing and comes before the look-up, so whether the id has an account is
    // told only after it passes.
    CheckIdentityToken(vars.value("firebase_token", ""), id);
    std::optional<std::pair<std::string, std::string>> found;
    Read([&](db::Connection& c) {
      auto& st = Sql(c, "SELECT id, username FROM users WHERE custom_id = $1", id);
      if (Row(st)) found.emplace(st.Text(0), st.Text(1));
      st.Reset();
    });
    if (found) return reply(net::HttpResponse::Json(200, NewSession(found->first, found->second, vars, false)));
    if (!create) throw NotFound("no account has this custom id");
    std::int64_t now = NowMs();
    Mutate(reply, [this, id, vars, now](db::Connection& c) {
      LockId(c, "custom", id);
      // The same second look as for devices: the id may have been taken between the read and the
      // lock, by another log-in or by the link route, which locks the same key.
      auto& st = Sql(c, "SELECT id, username FROM users WHERE custom_id = $1", id);
      if (Row(st)) {
        std::string user = st.Text(0), username = st.Text(1);
        st.Reset();
        return Outcome{NewSession(user, username, vars, false), {}};
      }
      UserRow user = CreateUser(c, now);
      Done(Sql(c, "UPDATE users SET custom_id = $2 WHERE id = $1", user.id, id));
      return Outcome{NewSession(user.id, user.username, vars, true), {}};
    });
  });

  Route("POST", "/v1/account/session/refresh", [this](const net::HttpRequest& request, const json& body, Reply reply) {
    CheckServerKey(request);
    std::string token = hosted::TextMember(body, "token", 8192, true);
    auto claims = VerifySessionToken(token, settings_.sessionKey.reveal(), "refresh", NowMs() / 1000);
    if (!claims.ok()) throw Unauthenticated("refresh token refused: " + claims.error().message);
    // Vars in the body replace those of the old token as a whole; without the member the old ones
    // are carried over.
    json vars = body.contains("vars") ? Vars(body) : claims->vars;
    std::string username;
    // One query covers both refusals: a deleted account and a revoked session each give no row and
    // leave username empty. This relies on no account having an empty name, which the account
    // update enforces.
    Read([&](db::Connection& c) {
      auto& st = Sql(c,
                     "SELECT username FROM users WHERE id = $1 AND NOT EXISTS "
                     "(SELECT 1 FROM revoked_sessions WHERE session_id = $2)",
                     claims->userId, claims->sessionId);
      if (Row(st)) username = st.Text(0);
      st.Reset();
    });
    if (username.empty()) throw Unauthenticated("the session was logged out, or its account deleted");
    // The session id is handed on, so refreshed tokens belong to the same session and one log-out
    // revokes them together.
    reply(net::HttpResponse::Json(200, NewSession(claims->userId, username, vars, false, claims->sessionId)));
  });

  SessionRoute("POST", "/v1/session/logout", false, [this](const Caller& caller, const net::HttpRequest&, const json&,
                                                            Reply reply) {
    std::int64_t now = NowMs();
    // Kept until the last token of the session would have expired anyway.
    std::int64_t keepUntil = caller.claims.issuedAt + settings_.refreshSeconds;
    std::string session = caller.claims.sessionId;
    // The session's socket closes with its tokens.
    Reply closing = [this, reply, session](net::HttpResponse response) {
      // The socket closes only once the revocation is written; a log-out that failed leaves it
      // open.
      if (response.status == 200) realtime_->CloseSession(session);
      reply(std::move(response));
    };
    Mutate(closing, [session, keepUntil, now](db::Connection& c) {
      // Logging out the same session twice succeeds, and the row keeps its first expiry.
      Done(Sql(c, "INSERT INTO revoked_sessions (session_id, expires) VALUES ($1, $2) ON CONFLICT DO NOTHING", session,
               keepUntil));
      // Old revocations are cleared as part of a log-out. The expires column is in seconds, hence
      // the division: a token issued at 1,000,000 with the default 2,592,000 s gives 3,592,000,
      // and a log-out after that second drops the row.
      Done(Sql(c, "DELETE FROM revoked_sessions WHERE expires < $1", now / 1000));
      return Outcome{};
    });
  });

  SessionRoute("GET", "/v1/account", false, [this](const Caller& caller, const net::HttpRequest&, const json&,
                                                    Reply reply) {
    Query(reply, [&](db::Connection& c) {
      auto user = LoadUser(c, caller.claims.userId);
      if (!user) throw Unauthenticated("the account was deleted");
      return Outcome{AccountJson(c, *user, realtime_->Online(user->id)), {}};
    });
  });

  SessionRoute("PUT", "/v1/account", false, [this](const Caller& caller, const net::HttpRequest&, const json& body,
                                                    Reply reply) {
    // Absent members stay as they are.
    struct Change {
      // The member is the name in the request and the column the one put into the SQL; the limit
      // is handed to PlainText.
      const char* member;
      const char* column;
      std::size_t limit;
    };
    // The table is static because the write's callback holds pointers into it, which must stay
    // valid after this handler has returned.
    static const Change kChanges[] = {{"username", "username", 128},  {"display_name", "display_name", 64},
                                      {"avatar_url", "avatar_url", 256}, {"lang_tag", "lang_tag", 32},
                                      {"location", "location", 64},      {"timezone", "timezone", 64}};
    std::vector<std::pair<const Change*, std::string>> changes;
    for (const Change& change : kChanges) {
      // Null counts as absent. An empty string does not: it overwrites the old value, for all
      // members but the user name.
      if (!body.contains(change.member) || body[change.member].is_null()) continue;
      std::string value = PlainText(body, change.member, change.limit);
      // The refresh route takes an empty name to mean that the account is gone, so none may be
      // stored.
      if (std::string_view(change.member) == "username" && value.empty()) throw BadRequest("\"username\" is empty");
      changes.emplace_back(&change, value);
    }
    std::string id = caller.claims.userId;
    std::int64_t now = NowMs();
    Mutate(reply, [id, changes, now](db::Connection& c) {
      for (const auto& [change, value] : changes) {
        if (std::string_view(change->column) == "username") {
          // The caller's own row is left out, so sending one's present name again is no conflict.
          // A name that is taken throws, which undoes the whole write, other members included.
          auto& taken = Sql(c, "SELECT 1 FROM users WHERE username = $1 AND id <> $2", value, id);
          bool exists = Row(taken);
          taken.Reset();
          if (exists) throw Conflict("the user name is taken");
        }
        // The column names come from the table above, never from the request.
        Done(Sql(c, std::string("UPDATE users SET ") + change->column + " = $2, update_time = $3 WHERE id = $1", id,
                 value, now));
      }
      return Outcome{};
    });
  });

  SessionRoute("DELETE", "/v1/account", false, [this](const Caller& caller, const net::HttpRequest&, const json&,
                                                       Reply reply) {
    std::int64_t now = NowMs();
    // The user's sockets close, leaving their parties.
    Reply closing = [this, reply, user = caller.claims.userId](net::HttpResponse response) {
      // As with log-out, the sockets are closed only when the deletion went through.
      if (response.status == 200) realtime_->CloseUser(user);
      reply(std::move(response));
    };
    // DeleteUser only builds the notices; they leave through the second member of Outcome,
    // together with the finished write.
    Mutate(closing, [caller, now](db::Connection& c) { return Outcome{json::object(), DeleteUser(c, caller, now)}; });
  });

  // Ties a custom id to the caller's account. If A holds "x", A linking "x" again succeeds without
  // a write, A linking "y" is a conflict, and so is B linking "x".
  SessionRoute("POST", "/v1/account/link/custom", false, [this](const Caller& caller, const net::HttpRequest&,
                                                                const json& body, Reply reply) {
    std::string id = IdentityId(body, "id", false);
    CheckIdentityToken(hosted::TextMember(body, "identity_token", 8192, true), id);
    std::string user = caller.claims.userId;
    std::int64_t now = NowMs();
    Mutate(reply, [id, user, now](db::Connection& c) {
      // The custom log-in takes this lock as well, so it cannot create an account for the id while
      // the link is being decided.
      LockId(c, "custom", id);
      auto& owner = Sql(c, "SELECT id FROM users WHERE custom_id = $1", id);
      std::optional<std::string> holder;
      if (Row(owner)) holder = owner.Text(0);
      owner.Reset();
      if (holder && *holder != user) throw Conflict("another account holds this custom id");
      if (holder) return Outcome{};
      auto current = LoadUser(c, user);
      if (!current) throw Unauthenticated("the account was deleted");
      if (current->customId) throw Conflict("this account holds another custom id");
      Done(Sql(c, "UPDATE users SET custom_id = $2, update_time = $3 WHERE id = $1", user, id, now));
      return Outcome{};
    });
  });

  SessionRoute("POST", "/v1/account/unlink/device", false, [this](const Caller& caller, const net::HttpRequest&,
                                                                  const json& body, Reply reply) {
    std::string id = IdentityId(body, "id", true);
    std::string user = caller.claims.userId;
    Mutate(reply, [id, user](db::Connection& c) {
      // Ownership is checked here, within the same write, which is why the DELETE below can go by
      // device id alone.
      auto& st = Sql(c, "SELECT 1 FROM devices WHERE id = $1 AND user_id = $2", id, user);
      bool mine = Row(st);
      st.Reset();
      if (!mine) throw NotFound("this account has no such device id");
      auto current = LoadUser(c, user);
      auto& count = Sql(c, "SELECT COUNT(*) FROM devices WHERE user_id = $1", user);
      std::int64_t devices = Row(count) ? count.Int(0) : 0;
      count.Reset();
      // One identity must remain to log in with. An account with one device and a custom id may
      // drop the device; with two devices and no custom id it may drop one, and the next attempt
      // is refused.
      if (devices <= 1 && (!current || !current->customId))
        throw Conflict("the last identity of an account cannot be unlinked");
      Done(Sql(c, "DELETE FROM devices WHERE id = $1", id));
      return Outcome{};
    });
  });

  SessionRoute("POST", "/v1/relay/ticket", false, [this](const Caller& caller, const net::HttpRequest&, const json&,
                                                         Reply reply) {
    // The setting is in seconds and the expiry in milliseconds: the default 600 adds 600,000. The
    // client is told the same value that goes into the ticket.
    std::int64_t expiry = NowMs() + settings_.relayTicketSeconds * 1000;
    auto ticket = relay::IssueRelayTicket(settings_.relayTicketKey.reveal(), caller.claims.userId, expiry);
    if (!ticket.ok()) throw BadRequest("no ticket for this user: " + ticket.error().message);
    reply(net::HttpResponse::Json(200, {{"ticket", ticket.value()}, {"expires_ms", expiry}}));
  });
}

}  // namespace backend::server
