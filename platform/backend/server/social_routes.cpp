// Users and friends. Each change to a pair of users is one write, so the
// writer serialises changes to one pair; the other side is told after the
// commit.
#include "platform/backend/server/api_error.h"
#include "platform/backend/server/members.h"
#include "platform/backend/server/server.h"
#include "platform/backend/server/store.h"
#include "platform/hosted/members.h"
#include "platform/hosted/store.h"

namespace backend::server {

namespace {

using hosted::Done;
using hosted::Row;
using hosted::Sql;
using nlohmann::json;

constexpr int kFriendPage = 100;

// Reads one direction of a pair only. An empty result means there is no row, which differs from
// kFriend, whose value is 0, so callers test the optional itself before they look at the number.
std::optional<int> State(db::Connection& c, const std::string& user, const std::string& other) {
  auto& st = Sql(c, "SELECT state FROM friends WHERE user_id = $1 AND friend_id = $2", user, other);
  std::optional<int> state;
  if (Row(st)) state = static_cast<int>(st.Int(0));
  st.Reset();
  return state;
}

// Writes one direction only, so a change to a friendship calls this twice with the ids swapped. A
// row already there gets the new state and time, which moves it to the front of the newest-first
// list.
void SetState(db::Connection& c, const std::string& user, const std::string& other, int state, std::int64_t nowMs) {
  Done(Sql(c,
           "INSERT INTO friends (user_id, friend_id, state, update_time) VALUES ($1, $2, $3, $4) "
           "ON CONFLICT (user_id, friend_id) DO UPDATE SET state = excluded.state, update_time = excluded.update_time",
           user, other, state, nowMs));
}

// Changes to one pair of users wait for each other.
void LockPair(db::Connection& c, const std::string& a, const std::string& b) {
  // The smaller id goes first, so both sides ask for the same key: "u1" adding "u2" and "u2"
  // adding "u1" both lock "friends:u1:u2".
  auto locked = c.LockKey(a < b ? "friends:" + a + ":" + b : "friends:" + b + ":" + a);
  // Going on without the lock would let two calls read the same old state, so a failure ends the
  // whole callback.
  if (!locked.ok()) throw std::runtime_error(locked.error().message);
}

Notice FriendNotice(const BackendServer::Caller& from, const std::string& to, int code, const std::string& subject,
                    const std::string& message, std::int64_t nowMs) {
  // The content is JSON kept as text; it carries the caller's id and name, so the receiver can
  // tell who acted without another lookup.
  json content = {{"message", message}, {"user_id", from.claims.userId}, {"user_name", from.username}};
  return Notice{NewUuid(), to, subject, content.dump(), code, "", false, nowMs};
}

}  // namespace

void BackendServer::RegisterSocialRoutes() {
  SessionRoute("POST", "/v1/users", false, [this](const Caller&, const net::HttpRequest&, const json& body,
                                                  Reply reply) {
    std::vector<std::string> ids = UserIds(body, "ids", 100);
    Query(reply, [&](db::Connection& c) {
      json users = json::array();
      for (const std::string& id : ids) {
        // Ids with no user are left out, so the reply can be shorter than the request and can't be
        // matched to it by position.
        if (auto user = LoadUser(c, id)) users.push_back(UserJson(c, *user, realtime_->Online(id)));
      }
      return Outcome{{{"users", users}}, {}};
    });
  });

  SessionRoute("POST", "/v1/friends/list", true, [this](const Caller& caller, const net::HttpRequest&,
                                                        const json& body, Reply reply) {
    auto state = hosted::IntMember(body, "state");
    if (state && (*state < kFriend || *state > kBlocked)) throw BadRequest("\"state\" must be 0 to 3");
    int limit = PageLimit(body, kFriendPage, kFriendPage);
    std::string cursor = hosted::TextMember(body, "cursor", 1024);
    // Newest first; a cursor holds the last entry given, so pages stay put
    // when older entries change.
    std::int64_t afterTime = INT64_MAX;
    std::string afterId;
    if (!cursor.empty()) {
      json position = OpenCursor(cursor);
      // The presence checks run before the typed reads below, and "u" ties a cursor to the user it
      // was made for: one taken from another user's list is refused.
      if (!position.contains("t") || !position["t"].is_number_integer() || !position.contains("id") ||
          !position["id"].is_string() || position.value("u", "") != caller.claims.userId)
        throw BadRequest("the cursor is not one this server gave");
      afterTime = position["t"].get<std::int64_t>();
      afterId = position["id"].get<std::string>();
    }
    Query(reply, [&](db::Connection& c) {
      // A state of -1 turns the filter off. Rows are ordered by time, then id, and the condition
      // follows the same order: after a cursor of time 500 and id "m" come rows older than 500,
      // and those at 500 with an id below "m". One row more than the limit is asked for, to learn
      // whether another page exists.
      auto& st = Sql(c,
                     "SELECT friend_id, state, update_time FROM friends WHERE user_id = $1 AND ($2 < 0 OR state = $2) "
                     "AND (update_time < $3 OR (update_time = $3 AND friend_id < $4)) "
                     "ORDER BY update_time DESC, friend_id DESC LIMIT $5",
                     caller.claims.userId, state.value_or(-1), afterTime,
                     cursor.empty() ? std::string("\x7f") : afterId, limit + 1);
      struct Entry {
        std::string id;
        int state;
        std::int64_t time;
      };
      // All rows are copied out and the statement is reset before LoadUser and UserJson run
      // statements of their own on this connection.
      std::vector<Entry> entries;
      while (Row(st)) entries.push_back({st.Text(0), static_cast<int>(st.Int(1)), st.Int(2)});
      st.Reset();
      std::string next;
      // With a limit of 2 and rows A, B and C, C is dropped and the cursor names B, so the next
      // page starts at C. On the last page nothing is dropped and the cursor stays empty.
      if (static_cast<int>(entries.size()) > limit) {
        entries.pop_back();
        next = SealCursor({{"u", caller.claims.userId}, {"t", entries.back().time}, {"id", entries.back().id}});
      }
      json friends = json::array();
      for (const Entry& entry : entries) {
        auto user = LoadUser(c, entry.id);
        if (!user) continue;
        friends.push_back({{"user", UserJson(c, *user, realtime_->Online(user->id))}, {"state", entry.state}, {"update_time", IsoTime(entry.time)}});
      }
      return Outcome{{{"friends", friends}, {"cursor", next}}, {}};
    });
  });

  SessionRoute("POST", "/v1/friends/add", true, [this](const Caller& caller, const net::HttpRequest&,
                                                       const json& body, Reply reply) {
    std::vector<std::string> ids = UserIds(body, "ids", 100);
    for (const std::string& id : ids) {
      // Checked before any write: with both ids equal, the two SetState calls below would hit the
      // same row, the second overwriting the first.
      if (id == caller.claims.userId) throw BadRequest("one cannot befriend oneself");
    }
    std::int64_t now = NowMs();
    // The callback holds copies, so it doesn't depend on the handler's locals still being alive
    // when it runs.
    Mutate(reply, [caller, ids, now](db::Connection& c) {
      Outcome outcome;
      const std::string& me = caller.claims.userId;
      for (const std::string& other : ids) {
        // The lock comes before the state is read and covers both writes. Otherwise two users
        // adding each other at once could both find no row, and neither add would count as an
        // acceptance.
        LockPair(c, me, other);
        if (!LoadUser(c, other)) throw NotFound("no user " + other);
        auto mine = State(c, me, other);
        if (!mine) {
          SetState(c, me, other, kInviteSent, now);
          SetState(c, other, me, kInviteReceived, now);
          outcome.notices.push_back(FriendNotice(caller, other, kNoticeFriendRequest, "friend_request",
                                                 caller.username + " wants to be friends", now));
        } else if (*mine == kInviteReceived) {
          // The other user asked first, so adding back accepts. After A adds B, A's row is 1 and
          // B's is 2; when B then adds A, B's row reads 2 and both become 0.
          SetState(c, me, other, kFriend, now);
          SetState(c, other, me, kFriend, now);
          outcome.notices.push_back(FriendNotice(caller, other, kNoticeFriendAccepted, "friend_accepted",
                                                 caller.username + " accepted the friend request", now));
        } else if (*mine == kBlocked) {
          throw PermissionDenied("this user is blocked");
        }
        // Asked already, or friends already: nothing changes.
      }
      return outcome;
    });
  });

  SessionRoute("POST", "/v1/friends/delete", true, [this](const Caller& caller, const net::HttpRequest&,
                                                          const json& body, Reply reply) {
    std::vector<std::string> ids = UserIds(body, "ids", 100);
    std::int64_t now = NowMs();
    Mutate(reply, [caller, ids, now](db::Connection& c) {
      Outcome outcome;
      const std::string& me = caller.claims.userId;
      for (const std::string& other : ids) {
        LockPair(c, me, other);
        // A row in either direction is enough to go on. With none, the id is passed over without a
        // notice, so repeating a delete is harmless.
        if (!State(c, me, other) && !State(c, other, me)) continue;
        // One statement takes both directions away, whatever their state, so ending a friendship,
        // withdrawing an invite and declining one all run through here.
        Done(Sql(c, "DELETE FROM friends WHERE (user_id = $1 AND friend_id = $2) OR (user_id = $2 AND friend_id = $1)",
                 me, other));
        outcome.notices.push_back(FriendNotice(caller, other, kNoticeFriendRemoved, "friend_removed",
                                               caller.username + " removed the friendship", now));
      }
      return outcome;
    });
  });
}

}  // namespace backend::server
