/*
 * Turns the backend's operations into HTTP requests and their replies into records, sessions or
 * errors. A public method builds a Call and gives it to Send, which adds the address, time limit
 * and credentials and starts Attempts, the loop that sends, interprets and retries. The JSON that
 * comes back goes through Read, Done, ReadSession or Payload, depending on what the method
 * returns. Calls that lack a needed token or carry an unfit path id end in Refuse before a request
 * is built. The retry loop shares the HTTP client through a weak pointer, so it does not keep that
 * client alive.
 */
#include "platform/backend/client.h"

#include <algorithm>
#include <cmath>

#include "platform/net/http_client.h"

namespace backend {

namespace {

using engine::Error;
using engine::ErrorKind;
using engine::Json;
using engine::Task;

// A reply that is not what the route answers: asking again gets the same.
Error Unreadable(const std::string& why) { return Error{"the backend's reply cannot be read: " + why}; }

// The text of a member, or "" when it is missing or no text.
std::string TextOf(const Json& object, const char* key) {
  // The type is tested before the value is taken, so a number or null under the key reads as ""
  // like a missing member.
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A 2xx reply's body; any other status is the server's refusal, with the
// code and message of its {"error": {...}} when it sent one.
engine::Result<Json> Interpret(engine::Result<net::HttpResponse> reply) {
  // A transport error is passed on unchanged, so IsRetryable in Attempts still judges the original
  // error.
  if (!reply.ok()) return reply.error();
  const net::HttpResponse& response = reply.value();
  // An empty body counts as {}, so a success without content passes the object check below. Other
  // bodies are parsed up to 4 MiB (4 << 20 is 4194304 bytes).
  engine::Result<Json> body =
      response.body.empty() ? engine::Result<Json>(Json::object()) : engine::ParseJson(response.body, {.maxBytes = 4 << 20});
  // A body that does not parse is an error of its own only for a 2xx status. For other statuses
  // the status matters more, and the parse failure is dropped.
  if (response.status >= 200 && response.status < 300) {
    if (!body.ok()) return Unreadable(body.error().message);
    if (!body->is_object()) return Unreadable("not an object");
    return body;
  }
  std::string code;
  std::string message;
  if (body.ok() && body->is_object()) {
    auto error = body->find("error");
    if (error != body->end() && error->is_object()) {
      code = TextOf(*error, "code");
      message = TextOf(*error, "message");
    }
  }
  // A 502 with an HTML page, for example, has no readable error object and becomes "the backend
  // answered 502" with an empty code.
  if (message.empty()) message = "the backend answered " + std::to_string(response.status);
  return Error{message, ErrorKind::Server, response.status, code};
}

// The HTTP client is held only while an attempt starts: a Client that goes
// away stops it, and the calls in flight end as Cancelled.
Task<Json> Attempts(std::weak_ptr<net::HttpClient> weakHttp, net::HttpRequest request, RetryConfiguration retry) {
  // The limit counts the first attempt too: 3 means at most two retries, and 0 or a negative
  // number still sends once.
  int attempts = std::max(1, retry.maxAttempts);
  for (int attempt = 1;; ++attempt) {
    // The lambda ends the strong reference before the co_await below. Held across the wait, it
    // would keep the HTTP client alive after its Client is gone. The request is passed without a
    // move because the next attempt needs it again.
    Task<net::HttpResponse> sent = [&] {
      auto http = weakHttp.lock();
      if (!http) return Task<net::HttpResponse>::FromResult(Error{"the backend client went away", ErrorKind::Cancelled});
      return http->Send(request);
    }();
    engine::Result<Json> outcome = Interpret(co_await sent);
    // Three things end the loop: success, the last attempt, and an error that is not worth
    // repeating. The caller gets the outcome of the latest attempt, not of the first.
    if (outcome.ok() || attempt >= attempts || !IsRetryable(outcome.error())) co_return outcome;
    // The delay is derived from the number of the attempt that just failed, starting at 1. A delay
    // of 0 goes straight to the next attempt.
    if (int wait = RetryDelayMs(retry, attempt); wait > 0) {
      // Without a frame loop to wait in, the last failure stands.
      if (!(co_await engine::DelayMs(wait)).ok()) co_return outcome;
    }
  }
}

// Converts the reply's object to T. A failed reply keeps its error, while an object that does not
// fit T becomes an Unreadable error.
template <class T>
Task<T> Read(Task<Json> reply) {
  engine::Result<Json> body = co_await reply;
  if (!body.ok()) co_return body.error();
  engine::Result<T> record = engine::FromJsonValue<T>(body.value());
  if (!record.ok()) co_return Unreadable(record.error().message);
  co_return record;
}

// A task without a result cannot end in an error of its own making, so the
// reply's outcome is passed on through a source.
Task<void> Done(Task<Json> reply) {
  // The callback holds its own copy of the source, since this function may return before the reply
  // arrives. The body's content is ignored on success, though Interpret has already required it to
  // be empty or a JSON object.
  engine::TaskSource<void> source;
  reply.Then([source](const engine::Result<Json>& body) {
    source.SetResult(body.ok() ? engine::Result<void>() : engine::Result<void>(body.error()));
  });
  return source.task();
}

// A missing token reaches Restore as "", and whatever Restore turns down ends as an unreadable
// reply.
Task<Session> ReadSession(Task<Json> reply) {
  engine::Result<Json> body = co_await reply;
  if (!body.ok()) co_return body.error();
  auto session = Session::Restore(TextOf(body.value(), "token"), TextOf(body.value(), "refresh_token"));
  if (!session) co_return Unreadable("no session token");
  auto created = body->find("created");
  // The test against end() must come first, as the iterator is dereferenced after it. A missing or
  // non-boolean member leaves Created false.
  session->Created = created != body->end() && created->is_boolean() && created->get<bool>();
  co_return *session;
}

// The text is written anew from the parsed JSON, so its spacing can differ from what the server
// sent. An empty reply gives the text of an empty object.
Task<std::string> Payload(Task<Json> reply) {
  engine::Result<Json> body = co_await reply;
  if (!body.ok()) co_return body.error();
  co_return engine::DumpJson(body.value());
}

// Gives a task that is already finished with the error, so callers handle a refused argument the
// same way as a failed request.
template <class T>
Task<T> Refuse(const std::string& why) {
  return Task<T>::FromResult(Error{why});
}

// Ids that become part of a path: letters, digits, "_" and "-" only, so that
// no id can reach another route.
bool IsPathId(const std::string& id) {
  // An empty id would leave an empty path segment, as in "/v1/rpc/". With the character test
  // below, "a/b", ".." and "a?b" are refused as well.
  if (id.empty() || id.size() > 128) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Starts from an object so that empty vars are sent as {} and not as null.
Json VarsJson(const Vars& vars) {
  Json object = Json::object();
  for (const auto& [key, value] : vars) object[key] = value;
  return object;
}

// An empty list still gives an object with an empty "ids" array.
Json Ids(const std::vector<std::string>& ids) { return Json{{"ids", ids}}; }

}  // namespace

Client::Client(std::string scheme, std::string host, int port, std::string serverKey)
    : scheme_(std::move(scheme)),
      host_(std::move(host)),
      port_(port),
      serverKey_(std::move(serverKey)),
      http_(std::make_shared<net::HttpClient>()) {}

Client::~Client() = default;

std::string Client::BaseUrl() const { return scheme_ + "://" + host_ + ":" + std::to_string(port_); }

// Zero, negative, infinite and NaN limits are ignored and the former limit stays; NaN fails the
// first comparison. The limit is copied into each request, so a change affects later calls, and it
// applies to each attempt, not to the call with its retries.
void Client::SetRequestLimit(double seconds) {
  if (seconds > 0 && std::isfinite(seconds)) requestLimitSeconds_ = seconds;
}

Task<Json> Client::Send(Call call) const {
  net::HttpRequest request;
  request.method = call.method;
  request.url = BaseUrl() + call.path;
  request.timeout = requestLimitSeconds_;
  request.headers = {{"Accept", "application/json"}};
  // A GET carries no body, so whatever its Call holds there is dropped. For other methods a null
  // body is sent as {}.
  if (call.method != "GET") {
    request.body = engine::DumpJson(call.body.is_null() ? Json::object() : call.body);
    request.headers.emplace_back("Content-Type", "application/json");
  }
  // An empty bearer selects the server key. Methods that act for a user must therefore refuse an
  // empty AuthToken first, or their request would go out under the server key instead of the
  // user's token.
  if (call.bearer.empty()) {
    request.headers.emplace_back("X-Turfstorm-Server-Key", serverKey_);
  } else {
    request.headers.emplace_back("Authorization", "Bearer " + call.bearer);
  }
  return Attempts(http_, std::move(request), call.retry.value_or(RetryConfiguration{}));
}

Task<Session> Client::AuthenticateDeviceAsync(const std::string& id, const std::string& secret, bool create,
                                              const Vars& vars, Retry retry) {
  // The vars are part of the body even when empty, unlike in SessionRefreshAsync.
  Json body = {{"id", id}, {"secret", secret}, {"create", create}, {"vars", VarsJson(vars)}};
  return ReadSession(Send({"POST", "/v1/account/authenticate/device", std::move(body), "", retry}));
}

Task<Session> Client::AuthenticateCustomAsync(const std::string& id, bool create, const Vars& vars, Retry retry) {
  Json body = {{"id", id}, {"create", create}, {"vars", VarsJson(vars)}};
  return ReadSession(Send({"POST", "/v1/account/authenticate/custom", std::move(body), "", retry}));
}

// Works from the refresh token in the body and sends no bearer, so the session's AuthToken plays
// no part and may have expired. The result is a new Session; the one passed in is not changed.
Task<Session> Client::SessionRefreshAsync(const Session& session, const Vars& vars, Retry retry) {
  if (session.RefreshToken.empty()) return Refuse<Session>("the session has no refresh token");
  Json body = {{"token", session.RefreshToken}};
  if (!vars.empty()) body["vars"] = VarsJson(vars);
  return ReadSession(Send({"POST", "/v1/account/session/refresh", std::move(body), "", retry}));
}

// Sends the AuthToken alone, not the refresh token. The caller's Session object still holds both
// afterwards.
Task<void> Client::SessionLogoutAsync(const Session& session, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<void>("no session");
  return Done(Send({"POST", "/v1/session/logout", Json::object(), session.AuthToken, retry}));
}

Task<ApiAccount> Client::GetAccountAsync(const Session& session, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<ApiAccount>("no session");
  return Read<ApiAccount>(Send({"GET", "/v1/account", nullptr, session.AuthToken, retry}));
}

Task<void> Client::UpdateAccountAsync(const Session& session, const ApiAccountUpdate& update, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<void>("no session");
  return Done(Send({"PUT", "/v1/account", engine::ToJsonValue(update), session.AuthToken, retry}));
}

Task<void> Client::DeleteAccountAsync(const Session& session, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<void>("no session");
  return Done(Send({"DELETE", "/v1/account", Json::object(), session.AuthToken, retry}));
}

Task<void> Client::LinkCustomAsync(const Session& session, const std::string& id, const std::string& identityToken,
                                   Retry retry) {
  if (session.AuthToken.empty()) return Refuse<void>("no session");
  Json body = {{"id", id}, {"identity_token", identityToken}};
  return Done(Send({"POST", "/v1/account/link/custom", std::move(body), session.AuthToken, retry}));
}

Task<void> Client::UnlinkDeviceAsync(const Session& session, const std::string& id, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<void>("no session");
  return Done(Send({"POST", "/v1/account/unlink/device", Json{{"id", id}}, session.AuthToken, retry}));
}

// The ids travel in the body and not in the path, so they need no IsPathId check.
Task<ApiUsers> Client::GetUsersAsync(const Session& session, const std::vector<std::string>& ids, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<ApiUsers>("no session");
  return Read<ApiUsers>(Send({"POST", "/v1/users", Ids(ids), session.AuthToken, retry}));
}

Task<ApiFriendList> Client::ListFriendsAsync(const Session& session, std::optional<FriendState> state, int limit,
                                             const std::string& cursor, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<ApiFriendList>("no session");
  Json body = {{"limit", limit}};
  // The test above asks whether a state was given, not what it is, so FriendState::Friend, whose
  // value is 0, is still sent as a filter.
  if (state) body["state"] = static_cast<int>(*state);
  if (!cursor.empty()) body["cursor"] = cursor;
  return Read<ApiFriendList>(Send({"POST", "/v1/friends/list", std::move(body), session.AuthToken, retry}));
}

Task<void> Client::AddFriendsAsync(const Session& session, const std::vector<std::string>& ids, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<void>("no session");
  return Done(Send({"POST", "/v1/friends/add", Ids(ids), session.AuthToken, retry}));
}

Task<void> Client::DeleteFriendsAsync(const Session& session, const std::vector<std::string>& ids, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<void>("no session");
  return Done(Send({"POST", "/v1/friends/delete", Ids(ids), session.AuthToken, retry}));
}

Task<ApiLeaderboardRecord> Client::WriteLeaderboardRecordAsync(const Session& session, const std::string& boardId,
                                                               std::int64_t score, std::int64_t subscore,
                                                               const std::optional<std::string>& metadata,
                                                               Retry retry) {
  if (session.AuthToken.empty()) return Refuse<ApiLeaderboardRecord>("no session");
  if (!IsPathId(boardId)) return Refuse<ApiLeaderboardRecord>("not a board id: " + boardId);
  // Scores are sent as text because a reader that keeps JSON numbers as doubles loses digits above
  // 2^53: 9007199254740993 would become 9007199254740992.
  Json body = {{"score", std::to_string(score)}, {"subscore", std::to_string(subscore)}};
  if (metadata) body["metadata"] = *metadata;
  return Read<ApiLeaderboardRecord>(
      Send({"POST", "/v1/leaderboards/" + boardId + "/write", std::move(body), session.AuthToken, retry}));
}

Task<ApiLeaderboardRecordList> Client::ListLeaderboardRecordsAsync(const Session& session, const std::string& boardId,
                                                                   const std::optional<std::vector<std::string>>& ownerIds,
                                                                   int limit, const std::string& cursor, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<ApiLeaderboardRecordList>("no session");
  if (!IsPathId(boardId)) return Refuse<ApiLeaderboardRecordList>("not a board id: " + boardId);
  Json body = {{"limit", limit}};
  // No owner list and an empty one differ: the first leaves the member out, the second sends an
  // empty array.
  if (ownerIds) body["owner_ids"] = *ownerIds;
  if (!cursor.empty()) body["cursor"] = cursor;
  return Read<ApiLeaderboardRecordList>(
      Send({"POST", "/v1/leaderboards/" + boardId + "/list", std::move(body), session.AuthToken, retry}));
}

Task<ApiLeaderboardRecordList> Client::ListLeaderboardRecordsAroundOwnerAsync(const Session& session,
                                                                              const std::string& boardId,
                                                                              const std::string& ownerId, int limit,
                                                                              Retry retry) {
  if (session.AuthToken.empty()) return Refuse<ApiLeaderboardRecordList>("no session");
  if (!IsPathId(boardId)) return Refuse<ApiLeaderboardRecordList>("not a board id: " + boardId);
  // The board id is checked because it becomes part of the path; the owner id goes into the body
  // and is passed on as given.
  Json body = {{"owner_id", ownerId}, {"limit", limit}};
  return Read<ApiLeaderboardRecordList>(
      Send({"POST", "/v1/leaderboards/" + boardId + "/around", std::move(body), session.AuthToken, retry}));
}

Task<std::string> Client::RpcAsync(const Session& session, const std::string& id, const std::string& payload,
                                   Retry retry) {
  if (session.AuthToken.empty()) return Refuse<std::string>("no session");
  if (!IsPathId(id)) return Refuse<std::string>("not a procedure id: " + id);
  Json body = Json::object();
  // An empty payload means no arguments and is sent as {}. Any other payload is parsed here, up to
  // 65536 bytes, so malformed text, an array or a bare number is refused without a request.
  if (!payload.empty()) {
    auto parsed = engine::ParseJson(payload, {.maxBytes = 64 * 1024});
    if (!parsed.ok()) return Refuse<std::string>("the payload is not JSON: " + parsed.error().message);
    if (!parsed->is_object()) return Refuse<std::string>("the payload is not a JSON object");
    body = std::move(parsed.value());
  }
  return Payload(Send({"POST", "/v1/rpc/" + id, std::move(body), session.AuthToken, retry}));
}

Task<ApiRelayTicket> Client::RelayTicketAsync(const Session& session, Retry retry) {
  if (session.AuthToken.empty()) return Refuse<ApiRelayTicket>("no session");
  return Read<ApiRelayTicket>(Send({"POST", "/v1/relay/ticket", Json::object(), session.AuthToken, retry}));
}

}  // namespace backend
