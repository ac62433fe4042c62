// The game's remote procedures: POST /v1/rpc/<id> with the payload object as
// the body; the reply record is the body of the answer.
#include <cmath>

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

constexpr std::size_t kMetadataBytes = 16 * 1024;
constexpr std::size_t kMaxGames = 64;
constexpr std::size_t kSubjectBytes = 64;
constexpr std::size_t kContentBytes = 4 * 1024;

// Procedures that change stored data run on the writer.
bool Writes(const std::string& id) { return id == "RPC_ID_SET_METADATA" || id == "RPC_SEND_NOTIFICATION"; }
// An id added here also needs its own branch in CallProcedure, because whatever matches none of
// the branches there is handled as a notification.
bool Known(const std::string& id) {
  return Writes(id) || id == "RPC_QUERY_NAKAMA_ID" || id == "RPC_ID_QUERY_CUSTOM_ID";
}

// Looks at the caller record alone and makes no query, which is why the message asks for a
// refreshed session after linking.
void NeedCustom(const BackendServer::Caller& caller) {
  if (!caller.customId)
    throw PermissionDenied("this needs an account with a custom id; link one and refresh the session");
}

// Rebuilds the list with two members per game, so other members a client sends are dropped. A
// missing or null "games" gives an empty list, which RPC_ID_SET_METADATA then stores over the
// previous one.
json Games(const json& payload) {
  json games = json::array();
  auto found = payload.find("games");
  if (found == payload.end() || found->is_null()) return games;
  if (!found->is_array()) throw BadRequest("\"games\" must be a list");
  if (found->size() > kMaxGames) throw BadRequest("\"games\" holds more than 64 entries");
  for (const json& game : *found) {
    if (!game.is_object()) throw BadRequest("a game must be an object");
    std::string name = PlainText(game, "game_name", 128);
    auto played = game.find("time_played");
    // A missing or null time counts as 0 seconds.
    double seconds = 0;
    if (played != game.end() && !played->is_null()) {
      if (!played->is_number()) throw BadRequest("\"time_played\" must be a number");
      seconds = played->get<double>();
    }
    // The range must be checked before the cast below, since converting a NaN, an infinity or a
    // double beyond int64 is undefined. 1e15 lies well inside that range. 100.7 is kept as 100,
    // while -0.5 is refused rather than cut to 0.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e15)
      throw BadRequest("\"time_played\" must be a finite number of seconds, at least 0");
    // Whole seconds, cut toward zero, as the game counts them.
    games.push_back({{"game_name", name}, {"time_played", static_cast<std::int64_t>(seconds)}});
  }
  return games;
}

}  // namespace

// Runs one procedure on the given connection and returns the reply body with the notices to send;
// refusals leave as exceptions. The id must have passed Known first.
BackendServer::Outcome BackendServer::CallProcedure(const std::string& id, const Caller& caller, const json& payload,
                                                    db::Connection& c) {
  const std::string& me = caller.claims.userId;
  if (id == "RPC_QUERY_NAKAMA_ID") {
    std::string customId = PlainText(payload, "custom_id", 128, true);
    auto& st = Sql(c, "SELECT id FROM users WHERE custom_id = $1", customId);
    std::optional<std::string> user;
    if (Row(st)) user = st.Text(0);
    // The id is already held in its own string here, and resetting before the throw covers the
    // not-found path too.
    st.Reset();
    if (!user) throw NotFound("no account has this custom id");
    return {{{"nakama_id", *user}}, {}};
  }
  if (id == "RPC_ID_QUERY_CUSTOM_ID") {
    NeedCustom(caller);
    std::string target = PlainText(payload, "query_user_id", 128, true);
    // Custom ids are push addresses: only one's own, or a friend's.
    if (target != me) {
      // The row must be in state kFriend, so a friends row in another state does not open the
      // custom id.
      auto& st = Sql(c, "SELECT 1 FROM friends WHERE user_id = $1 AND friend_id = $2 AND state = $3", me, target,
                     kFriend);
      bool friends = Row(st);
      st.Reset();
      if (!friends) throw NotFound("no friend of yours has this user id");
    }
    auto user = LoadUser(c, target);
    if (!user || !user->customId) throw NotFound("this user holds no custom id");
    return {{{"custom_id", *user->customId}}, {}};
  }
  if (id == "RPC_ID_SET_METADATA") {
    // The limit applies to this rebuilt text, not to the request as sent.
    std::string metadata = json{{"games", Games(payload)}}.dump();
    if (metadata.size() > kMetadataBytes) throw BadRequest("the metadata is larger than 16 KiB");
    // Replaces the whole metadata value; nothing is merged with what was stored.
    Done(Sql(c, "UPDATE users SET metadata = $2, update_time = $3 WHERE id = $1", me, metadata, NowMs()));
    return {};
  }
  // RPC_SEND_NOTIFICATION
  NeedCustom(caller);
  std::string target = PlainText(payload, "target_user_id", 128, true);
  std::string subject = PlainText(payload, "subject", kSubjectBytes);
  auto code = hosted::IntMember(payload, "code");
  // The upper bound keeps the later cast to int exact: 2147483647 passes, 2147483648 is refused.
  if (!code || *code <= 1 || *code > INT32_MAX)
    throw BadRequest("\"code\" must be above 1: 1 and below are the server's own");
  bool persistent = hosted::BoolMember(payload, "persistent").value_or(false);
  // The pairs in the order given.
  nlohmann::ordered_json content = nlohmann::ordered_json::object();
  if (payload.contains("content") && !payload["content"].is_null()) {
    if (!payload["content"].is_array()) throw BadRequest("\"content\" must be a list of {key, value}");
    for (const json& pair : payload["content"]) {
      if (!pair.is_object()) throw BadRequest("\"content\" must be a list of {key, value}");
      // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 becomes
      // {"a":"3","b":"2"}.
      content[hosted::TextMember(pair, "key", kContentBytes, true)] = hosted::TextMember(pair, "value", kContentBytes);
    }
  }
  std::string text = content.dump();
  // Braces, quotes and escapes count as well: the pair k, v takes 9 bytes as {"k":"v"}.
  if (text.size() > kContentBytes) throw BadRequest("the content is larger than 4 KiB");
  if (!LoadUser(c, target)) throw NotFound("no user " + target);
  // Built once, so the stored row and the returned notice share the same id and time.
  Notice notice{NewUuid(), target, subject, text, static_cast<int>(*code), me, persistent, NowMs()};
  if (persistent) {
    Done(Sql(c,
             "INSERT INTO notifications (id, user_id, subject, content, code, sender_id, create_time) "
             "VALUES ($1, $2, $3, $4, $5, $6, $7)",
             notice.id, notice.userId, notice.subject, notice.content, notice.code, notice.senderId,
             notice.createTimeMs));
  }
  // The notice is handed back in the outcome, not delivered from inside the database work.
  return {json::object(), {notice}};
}

void BackendServer::RegisterRpcRoutes() {
  SessionRoute("POST", "/v1/rpc/*", false, [this](const Caller& caller, const net::HttpRequest& request,
                                                  const json& payload, Reply reply) {
    std::string id = request.Path().substr(std::string("/v1/rpc/").size());
    if (!Known(id)) throw ApiError(404, "FUNCTION_NOT_FOUND", "no procedure \"" + id + "\"");
    // The caller is the session's user; a payload naming another is refused.
    if (payload.contains("user_id") && !payload["user_id"].is_null() &&
        payload["user_id"] != caller.claims.userId)
      throw SenderMismatch();
    // The allowance is asked for before the payload is checked, so a notification refused later
    // for a bad code or target has still used it.
    if (id == "RPC_SEND_NOTIFICATION" && !notificationsPerSender_.Allow(caller.claims.userId, LimiterNow()))
      throw RateLimited("too many notifications; try again in a minute");
    if (Writes(id)) {
      // Captures copies, because the work runs on the writer and must not depend on this handler's
      // references.
      Mutate(reply, [this, id, caller, payload](db::Connection& c) { return CallProcedure(id, caller, payload, c); });
    } else {
      // Captures by reference, which holds only as long as Query runs the work before it returns.
      Query(reply, [&](db::Connection& c) { return CallProcedure(id, caller, payload, c); });
    }
  });
}

}  // namespace backend::server
