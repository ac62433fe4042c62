/*
 * Runs the realtime socket: it admits connections, carries out their calls and delivers notices to
 * them. The connections, parties, statuses and switches belong to one strand and have no lock, so
 * code that touches them has to be posted there. Admit and Open work outside it, and Open posts
 * Register. A frame then goes from the socket's onMessage through Received and Perform, which
 * fills an Outbox, and Send hands the Outbox's frames to the sockets. Deliver, CloseUser,
 * CloseSession and most admin commands enter through Post as well. After Stop, Post drops what it
 * is given.
 */
#include "platform/backend/server/realtime.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <charconv>
#include <future>

#include "platform/backend/server/api_error.h"
#include "platform/backend/server/members.h"
#include "platform/backend/server/session_token.h"
#include "platform/backend/server/store.h"
#include "platform/engine/base64.h"
#include "platform/engine/log.h"
#include "platform/hosted/members.h"
#include "platform/hosted/store.h"

namespace backend::server {

namespace {

namespace asio = boost::asio;
using hosted::Done;
using hosted::Row;
using hosted::Sql;
using nlohmann::json;

constexpr std::size_t kCapturePerSession = 2000;
// Base64 of 4096 bytes.
constexpr std::size_t kPartyDataText = (kPartyDataBytes + 2) / 3 * 4;

// A steady clock, so a change of the wall clock neither shortens nor lengthens a refusal window.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

net::HttpResponse Refusal(int status, const std::string& code, const std::string& message) {
  return net::HttpResponse::Json(status, {{"error", {{"code", code}, {"message", message}}}});
}

json ErrorReply(const json& rid, const std::string& code, const std::string& message) {
  return {{"rid", rid}, {"error", {{"code", code}, {"message", message}}}};
}

// Unlike ToJson for a notice, this form leaves out the recipient and gives the time through
// IsoTime.
json NoticeJson(const Notice& notice) {
  return {{"id", notice.id},
          {"subject", notice.subject},
          {"content", notice.content},
          {"code", notice.code},
          {"sender_id", notice.senderId},
          {"create_time", IsoTime(notice.createTimeMs)},
          {"persistent", notice.persistent}};
}

// Three outcomes: absent counts as true, a known word gives its value, and anything else gives
// nullopt. A test of the optional itself therefore asks whether the value was well formed, not
// whether it is true.
std::optional<bool> FlagQuery(const net::HttpRequest& request, std::string_view name) {
  auto value = request.QueryValue(name);
  if (!value) return true;
  if (*value == "true" || *value == "1") return true;
  if (*value == "false" || *value == "0") return false;
  return std::nullopt;
}

// The scheme is matched with its exact case and one space; any other header gives "", which Admit
// answers with 401.
std::string Bearer(const net::HttpRequest& request) {
  std::string header = request.Header("Authorization");
  return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

// A list of user ids; more than the call's limit is TOO_LARGE.
std::vector<std::string> UserIdList(const json& request) {
  auto found = request.find("user_ids");
  // Tested ahead of UserIds, which would refuse the same list as BAD_REQUEST. The ids are counted
  // with their duplicates.
  if (found != request.end() && found->is_array() && found->size() > kFollowsPerCall)
    throw SocketRefusal("TOO_LARGE", "\"user_ids\" holds more than 100 ids");
  return UserIds(request, "user_ids", kFollowsPerCall);
}

std::string PartyId(const json& request) {
  std::string id = PlainText(request, "party_id", 128, true);
  if (id.empty()) throw BadRequest("\"party_id\" is empty");
  return id;
}

// An op code as a JSON integer or as decimal text (64 bits either way).
std::int64_t OpCode(const json& request) {
  auto found = request.find("op_code");
  // DecimalMember would read an absent member as 0, so absence is refused before it is asked.
  if (found == request.end() || found->is_null()) throw BadRequest("\"op_code\" is missing");
  if (found->is_number_integer()) return found->get<std::int64_t>();
  return DecimalMember(request, "op_code");
}

}  // namespace

Realtime::Realtime(const BackendSettings& settings, db::Database& db, std::function<std::int64_t()> nowMs,
                   asio::any_io_executor executor)
    : settings_(settings), db_(db), nowMs_(std::move(nowMs)), strand_(asio::make_strand(executor)) {}

Realtime::~Realtime() { Stop(); }

// The maps are cleared here without the strand, so the threads that run its work must have ended.
// A second call, such as the destructor's after an explicit Stop, returns at once.
void Realtime::Stop() {
  {
    std::lock_guard lock(postMutex_);
    if (!open_) return;
    // Set under the lock that Post holds while it uses the strand: a Post has either finished by
    // now or will see the flag, so none can reach strand_ after its reset.
    open_ = false;
  }
  // The HTTP server's threads have ended: the sockets and the strand go
  // while its loop still exists; work still queued goes with the loop, unrun.
  sessions_.clear();
  strand_.reset();
  byConnection_.clear();
}

// The work never runs inside this call, even when the caller is already on the strand.
void Realtime::Post(std::function<void()> work) {
  std::lock_guard lock(postMutex_);
  if (open_) asio::post(*strand_, std::move(work));
}

// The handlers hold a bare `this`, so this object must outlive the route's use.
net::WebSocketRoute Realtime::Route() {
  net::WebSocketRoute route;
  route.frameLimit = kSocketFrameBytes;
  route.pingInterval = std::chrono::milliseconds(settings_.socketPingMs);
  route.silentIntervals = 3;
  route.admit = [this](const net::HttpRequest& request) { return Admit(request); };
  route.open = [this](std::shared_ptr<net::WebSocket> socket) { Open(std::move(socket)); };
  return route;
}

// Gives nullopt to admit, or the HTTP response to refuse with. The checks that need only the
// request come first, and the database is asked last.
std::optional<net::HttpResponse> Realtime::Admit(const net::HttpRequest& request) {
  if (SteadyMs() < refuseUntilMs_.load()) return Refusal(503, "UNAVAILABLE", "refusing sockets for now (admin switch)");
  std::string token = Bearer(request);
  if (token.empty()) return Refusal(401, "UNAUTHENTICATED", "a session token is required (Authorization: Bearer)");
  auto claims = VerifySessionToken(token, settings_.sessionKey.reveal(), "session", nowMs_() / 1000);
  if (!claims.ok()) return Refusal(401, "UNAUTHENTICATED", "session token refused: " + claims.error().message);
  // Refuses only a malformed value; "false" is a value and passes.
  if (!FlagQuery(request, "appear_online")) return Refusal(400, "BAD_REQUEST", "\"appear_online\" must be true or false");
  auto lang = request.QueryValue("lang");
  if (lang && (lang->empty() || lang->size() > 32)) return Refusal(400, "BAD_REQUEST", "\"lang\" has 1 to 32 bytes");
  bool live = false;
  auto read = db_.Read([&](db::Connection& c) -> engine::Result<void> {
    try {
      // A signed token stays valid until it expires, so a logout or a deleted account can only be
      // seen in the database.
      live = LoadLiveSession(c, claims->userId, claims->sessionId).has_value();
    } catch (const std::exception& e) {
      return engine::Error{e.what()};
    }
    return {};
  });
  // Kept apart from the 401 below, so that a failing database does not look like a logout to the
  // client.
  if (!read.ok()) return Refusal(500, "INTERNAL", "internal error");
  if (!live) return Refusal(401, "UNAUTHENTICATED", "the session was logged out, or its account deleted");
  return std::nullopt;
}

void Realtime::Open(std::shared_ptr<net::WebSocket> socket) {
  // Admit checked the token a moment ago; only its claims are wanted here.
  auto claims = VerifySessionToken(Bearer(socket->request()), settings_.sessionKey.reveal(), "session",
                                   nowMs_() / 1000);
  // The token can expire between Admit and this call.
  if (!claims.ok()) return socket->Close();
  Connection connection;
  connection.id = nextId_++;
  connection.socket = socket;
  connection.presence = {claims->userId, claims->sessionId, claims->username};
  connection.appearOnline = FlagQuery(socket->request(), "appear_online").value_or(true);
  connection.lang = socket->request().QueryValue("lang").value_or("en");
  std::uint64_t id = connection.id;
  // The handlers carry the connection's number, not its session. After a newer socket has taken
  // over the session, a late frame or close of the older one finds no entry in byConnection_ and
  // is dropped.
  socket->onMessage = [this, id](const std::string& text) { Post([this, id, text] { Received(id, text); }); };
  socket->onClose = [this, id] { Post([this, id] { Closed(id); }); };
  Post([this, connection = std::move(connection)]() mutable { Register(std::move(connection)); });
}

void Realtime::Register(Connection connection) {
  // A copy, as `connection` is moved from below while the id is still needed.
  const std::string sessionId = connection.presence.sessionId;
  if (auto earlier = sessions_.find(sessionId); earlier != sessions_.end()) {
    // One socket per session: the newer one takes its place.
    earlier->second.socket->Close();
    // Must come before the new connection is stored, since it removes whatever the session id
    // leads to. It also takes the session out of its parties, so a client that reconnects with the
    // same session has to join them again.
    Disconnect(sessionId);
  }
  // The bucket starts full, so a new socket may send a whole burst at once.
  connection.bucket.tokens = settings_.socketMessageBurst;
  connection.bucket.at = std::chrono::steady_clock::now();
  statuses_.Connect(connection.presence, connection.appearOnline);
  byConnection_[connection.id] = sessionId;
  byUser_[connection.presence.userId].insert(sessionId);
  Connection& stored = sessions_[sessionId] = std::move(connection);
  // Comes after the connection is stored, because Send looks the session up and drops frames for
  // an unknown one.
  SendBacklog(stored);
}

void Realtime::SendBacklog(Connection& connection) {
  std::vector<Notice> stored;
  auto read = db_.Read([&](db::Connection& c) -> engine::Result<void> {
    try {
      auto& st = Sql(c,
                     "SELECT id, subject, content, code, sender_id, create_time FROM notifications WHERE user_id = $1 "
                     "ORDER BY create_time, id",
                     connection.presence.userId);
      while (Row(st)) {
        // Marked persistent, since these rows are the stored notices.
        stored.push_back(Notice{st.Text(0), connection.presence.userId, st.Text(1), st.Text(2),
                                static_cast<int>(st.Int(3)), st.Text(4), true, st.Int(5)});
      }
      st.Reset();
    } catch (const std::exception& e) {
      return engine::Error{e.what()};
    }
    return {};
  });
  // The socket stays usable without its backlog, and the rows stay for a later connection.
  if (!read.ok()) {
    engine::Log::Error("[backend] stored notices could not be read: " + read.error().message);
    return;
  }
  if (stored.empty()) return;
  json list = json::array();
  std::vector<std::string> ids;
  for (const Notice& notice : stored) {
    list.push_back(NoticeJson(notice));
    ids.push_back(notice.id);
    // A notice can be committed and its Deliver posted just before this read finds its row.
    // Deliver looks in this set and skips the socket, so the notice does not arrive twice.
    connection.backlog.insert(notice.id);
  }
  // The rows are deleted only from the callback handed over with the frame. If Send finds no
  // session, the callback is not passed on and the rows remain.
  Send(connection.presence.sessionId, json{{"event", "notifications"}, {"notifications", list}}.dump(),
       [this, ids] { DeleteStored(ids); });
}

// Uses only the database and none of the strand's state, so it may run wherever the socket calls
// back. An id whose row is already gone is no error.
void Realtime::DeleteStored(const std::vector<std::string>& ids) {
  db_.Write(
      [ids](db::Connection& c) -> engine::Result<void> {
        try {
          for (const std::string& id : ids) Done(Sql(c, "DELETE FROM notifications WHERE id = $1", id));
        } catch (const std::exception& e) {
          return engine::Error{e.what()};
        }
        return {};
      },
      [](engine::Result<void> done) {
        if (!done.ok()) engine::Log::Error("[backend] delivered notices could not be deleted: " + done.error().message);
      });
}

bool Realtime::TakeToken(Bucket& bucket) {
  auto now = std::chrono::steady_clock::now();
  double seconds = std::chrono::duration<double>(now - bucket.at).count();
  bucket.at = now;
  bucket.tokens = std::min<double>(settings_.socketMessageBurst,
                                   bucket.tokens + seconds * settings_.socketMessagesPerSecond);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

void Realtime::Received(std::uint64_t id, const std::string& text) {
  auto known = byConnection_.find(id);
  if (known == byConnection_.end()) return;
  const std::string sessionId = known->second;
  // Cannot fail while byConnection_ and sessions_ agree; Disconnect erases from both.
  Connection& connection = sessions_.at(sessionId);
  // Parsing without exceptions turns bad JSON into a discarded value, which is no object and so
  // has no rid.
  json request = json::parse(text, nullptr, false);
  json rid = request.is_object() ? request.value("rid", json()) : json();
  // With no rid there is nothing a reply could be matched to, so the error goes out as an event.
  if (!rid.is_string() && !rid.is_number_integer()) {
    Send(sessionId, json{{"event", "error"},
                         {"error", {{"code", "BAD_REQUEST"}, {"message", "a request is a JSON object with \"rid\""}}}}
                        .dump());
    return;
  }
  if (!TakeToken(connection.bucket)) {
    Send(sessionId, ErrorReply(rid, "RATE_LIMITED", "more than " + std::to_string(settings_.socketMessagesPerSecond) +
                                                        " messages a second")
                        .dump());
    return;
  }
  // A "call" that is not a text becomes "", which Perform refuses as missing.
  std::string call = request.value("call", json()).is_string() ? request["call"].get<std::string>() : "";

  // An admin switch may answer, close, hold or delay this call.
  if (auto mine = switches_.find(sessionId); mine != switches_.end()) {
    auto found = mine->second.find(call);
    // A switch for the named call wins over the one for "*".
    if (found == mine->second.end()) found = mine->second.find("*");
    if (found != mine->second.end()) {
      // Copied, because the next line may erase the entry. A count of 2 acts twice and is then
      // gone; a count of 0 or below never runs out.
      Switch active = found->second;
      if (found->second.count > 0 && --found->second.count == 0) mine->second.erase(found);
      if (active.mode == "error") return Send(sessionId, ErrorReply(rid, active.code, active.message).dump());
      // The session stays registered until the socket's onClose brings Closed to the strand.
      if (active.mode == "close") return connection.socket->Close();
      if (active.mode == "never") return;
      if (active.mode == "delay") {
        // The timer runs on the strand, so its handler may use the maps, and it is kept alive by
        // the handler that holds it. Later calls of the session are not held back and can be
        // answered before this one.
        auto timer = std::make_shared<asio::steady_timer>(*strand_, std::chrono::milliseconds(active.delayMs));
        Presence caller = connection.presence;
        timer->async_wait([this, timer, caller, call, request, rid](boost::system::error_code ec) {
          // The session may have gone during the wait. That is why the handler holds a copy of the
          // presence and not the connection.
          if (ec || !sessions_.count(caller.sessionId)) return;
          Outbox out(caller.sessionId, rid);
          Perform(caller, call, request, out);
          Send(out);
        });
        return;
      }
    }
  }
  Outbox out(sessionId, rid);
  Perform(connection.presence, call, request, out);
  Send(out);
}

// Exceptions thrown by a call end here as an error reply to the caller, so the readers and
// registries may simply throw.
void Realtime::Perform(const Presence& caller, const std::string& call, const json& request, Outbox& out) {
  try {
    if (call == "status_update") {
      auto status = request.find("status");
      if (status == request.end() || status->is_null()) return statuses_.Update(caller, std::nullopt, out);
      if (!status->is_string()) throw BadRequest("\"status\" must be a text or null");
      return statuses_.Update(caller, status->get<std::string>(), out);
    }
    // Only ids with an account can be followed. Unfollowing skips that check, so a user whose
    // account is gone can still be unfollowed.
    if (call == "status_follow") return statuses_.Follow(caller, ExistingUsers(UserIdList(request)), out);
    if (call == "status_unfollow") return statuses_.Unfollow(caller, UserIdList(request), out);
    if (call == "party_create") {
      auto size = hosted::IntMember(request, "max_size");
      if (!size) throw BadRequest("\"max_size\" is missing");
      // Checked on the 64-bit value before it is narrowed: 4294967297 cast to int would become 1
      // and pass.
      if (*size < 1 || *size > kPartyMaxSize) throw BadRequest("\"max_size\" must be 1 to 16");
      return parties_.Create(caller, hosted::BoolMember(request, "open").value_or(true), static_cast<int>(*size), out);
    }
    if (call == "party_join") return parties_.Join(caller, PartyId(request), out);
    if (call == "party_leave") return parties_.Leave(caller, PartyId(request), out);
    if (call == "party_close") return parties_.Close(caller, PartyId(request), out);
    if (call == "party_promote") return parties_.Promote(caller, PartyId(request), PresenceMember(request, "presence"), out);
    if (call == "party_remove") return parties_.Remove(caller, PartyId(request), PresenceMember(request, "presence"), out);
    if (call == "party_accept") return parties_.Accept(caller, PartyId(request), PresenceMember(request, "presence"), out);
    if (call == "party_data") {
      std::string party = PartyId(request);
      std::int64_t op = OpCode(request);
      // Read without a limit of its own, so that oversized data is answered TOO_LARGE below and
      // not BAD_REQUEST by the reader.
      std::string text = hosted::TextMember(request, "data", SIZE_MAX);
      // 4096 bytes need (4096 + 2) / 3 * 4 = 5464 characters. Without padding that many can decode
      // to 4098 bytes, so the check on the decoded size in Data is still needed. This one spares
      // decoding a text that is too long in any case.
      if (text.size() > kPartyDataText) throw SocketRefusal("TOO_LARGE", "party data holds at most 4096 bytes");
      auto bytes = engine::Base64::DecodeToString(text);
      if (!bytes.ok()) throw BadRequest("\"data\" is not Base64: " + bytes.error().message);
      return parties_.Data(caller, party, op, bytes.value(), out);
    }
    throw BadRequest(call.empty() ? "\"call\" is missing" : "no call \"" + call + "\"");
  } catch (const ApiError& error) {
    // A new Outbox discards the frames queued before the throw, so a refused call sends its error
    // and nothing else.
    out = Outbox(out.caller(), out.rid());
    out.Event(out.caller(), ErrorReply(out.rid(), error.code, error.what()));
  } catch (const hosted::BadRequest& bad) {
    out = Outbox(out.caller(), out.rid());
    out.Event(out.caller(), ErrorReply(out.rid(), "BAD_REQUEST", bad.what()));
  } catch (const std::exception& e) {
    // The details go to the log; the client sees only a general text.
    engine::Log::Error("[backend] a socket call failed: " + std::string(e.what()));
    out = Outbox(out.caller(), out.rid());
    out.Event(out.caller(), ErrorReply(out.rid(), "INTERNAL", "internal error"));
  }
}

std::vector<std::string> Realtime::ExistingUsers(const std::vector<std::string>& ids) {
  std::vector<std::string> existing;
  auto read = db_.Read([&](db::Connection& c) -> engine::Result<void> {
    try {
      for (const std::string& id : ids) {
        auto& st = Sql(c, "SELECT 1 FROM users WHERE id = $1", id);
        if (Row(st)) existing.push_back(id);
        st.Reset();
      }
    } catch (const std::exception& e) {
      return engine::Error{e.what()};
    }
    return {};
  });
  // Perform turns this into an INTERNAL reply, so a failed read is not mistaken for users who do
  // not exist.
  if (!read.ok()) throw std::runtime_error("a read failed: " + read.error().message);
  return existing;
}

void Realtime::Closed(std::uint64_t id) {
  auto known = byConnection_.find(id);
  if (known == byConnection_.end()) return;
  std::string sessionId = known->second;
  byConnection_.erase(known);
  auto current = sessions_.find(sessionId);
  // The number is compared so that only the close of the session's current socket ends the
  // session.
  if (current != sessions_.end() && current->second.id == id) Disconnect(sessionId);
}

// Does not close the socket; callers that want that do it first. Switches and captured frames of
// the session are kept. A later close of the same socket finds no entry and does nothing.
void Realtime::Disconnect(const std::string& sessionId) {
  auto found = sessions_.find(sessionId);
  if (found == sessions_.end()) return;
  // Copied because the erase below destroys the connection, while the parties and statuses still
  // need to know who left.
  Presence presence = found->second.presence;
  byConnection_.erase(found->second.id);
  sessions_.erase(found);
  if (auto user = byUser_.find(presence.userId); user != byUser_.end()) {
    user->second.erase(sessionId);
    if (user->second.empty()) byUser_.erase(user);
  }
  Outbox out;
  // The session is already out of sessions_, so a frame addressed to it is dropped and only the
  // others hear of the leave.
  parties_.Disconnect(presence, out);
  statuses_.Disconnect(presence, out);
  Send(out);
}

void Realtime::Send(Outbox& out) {
  // The texts are moved out, so an Outbox can be sent once.
  for (Outbox::Frame& frame : out.frames()) Send(frame.sessionId, std::move(frame.text));
}

void Realtime::Send(const std::string& sessionId, std::string text, std::function<void()> written) {
  auto found = sessions_.find(sessionId);
  if (found == sessions_.end()) return;
  if (capturing_) {
    auto& frames = captured_[sessionId];
    // Captured before the text is moved into the socket.
    frames.push_back(text);
    if (frames.size() > kCapturePerSession) frames.pop_front();
  }
  found->second.socket->Send(std::move(text), std::move(written));
}

void Realtime::Deliver(const Notice& notice) {
  Post([this, notice] {
    auto user = byUser_.find(notice.userId);
    std::vector<std::string> targets;
    if (user != byUser_.end()) {
      for (const std::string& session : user->second) {
        // A stored notice this socket already had at its connection.
        if (!sessions_.at(session).backlog.count(notice.id)) targets.push_back(session);
      }
    }
    // Without a socket a notice is dropped, or stays stored when it is kept.
    if (targets.empty()) return;
    std::string text = json{{"event", "notifications"}, {"notifications", json::array({NoticeJson(notice)})}}.dump();
    std::function<void()> written;
    if (notice.persistent) {
      // One callback is shared by all the user's sockets: with three of them, the first to call it
      // deletes the row and the other two do nothing.
      auto once = std::make_shared<std::atomic<bool>>(false);
      written = [this, once, id = notice.id] {
        if (!once->exchange(true)) DeleteStored({id});
      };
    }
    for (const std::string& session : targets) Send(session, text, written);
  });
}

void Realtime::CloseUser(const std::string& userId) {
  Post([this, userId] {
    auto user = byUser_.find(userId);
    if (user == byUser_.end()) return;
    // A copy, since Disconnect erases from the user's set and removes it when it is empty.
    for (const std::string& session : std::set<std::string>(user->second)) {
      sessions_.at(session).socket->Close();
      // Done at once, so parties and followers need not wait for the socket's own close event.
      Disconnect(session);
    }
  });
}

void Realtime::CloseSession(const std::string& sessionId) {
  Post([this, sessionId] {
    auto found = sessions_.find(sessionId);
    if (found == sessions_.end()) return;
    found->second.socket->Close();
    Disconnect(sessionId);
  });
}

// Must not be called on the strand: it would block the very work it waits for until the time runs
// out. After Stop the work is dropped, and the caller gets the error after the ten seconds.
json Realtime::OnStrand(std::function<json()> work) {
  // Shared with the posted work, which may run after this call has given up and still needs a
  // promise to fill.
  auto answer = std::make_shared<std::promise<json>>();
  auto future = answer->get_future();
  Post([answer, work = std::move(work)] { answer->set_value(work()); });
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {{"error", "the strand is not answering"}};
  return future.get();
}

json Realtime::Snapshot() const {
  json sessions = json::array();
  for (const auto& [id, connection] : sessions_) {
    json presence = ToJson(connection.presence);
    presence["appear_online"] = connection.appearOnline;
    presence["lang"] = connection.lang;
    sessions.push_back(presence);
  }
  json snapshot = parties_.Snapshot();
  // update merges the statuses' members beside those of the parties, at the top level.
  snapshot.update(statuses_.Snapshot());
  snapshot["sessions"] = sessions;
  return snapshot;
}

json Realtime::Capture(const json& command) {
  if (command.contains("enable")) capturing_ = command.value("enable", true);
  json sessions = json::object();
  // Narrows only what is returned; "clear" below empties the frames of all sessions.
  std::string only = command.value("session_id", "");
  for (const auto& [id, frames] : captured_) {
    if (!only.empty() && id != only) continue;
    json list = json::array();
    for (const std::string& frame : frames) {
      json parsed = json::parse(frame, nullptr, false);
      // A frame that is not JSON, as Inject can send, is listed as plain text.
      list.push_back(parsed.is_discarded() ? json(frame) : parsed);
    }
    sessions[id] = list;
  }
  // Cleared after the copy, so one command can read the frames and empty the capture without
  // losing a frame in between.
  if (command.value("clear", false)) captured_.clear();
  return {{"capturing", capturing_}, {"sessions", sessions}};
}

json Realtime::Inject(const json& command) {
  std::string session = command.value("session_id", "");
  if (!sessions_.count(session)) return {{"error", "no socket of session \"" + session + "\""}};
  std::string text;
  if (command.contains("bytes")) {
    // A well-formed event of exactly this many bytes.
    std::int64_t bytes = command.value("bytes", static_cast<std::int64_t>(0));
    std::string head = R"({"event":"padding","pad":")", tail = R"("})";
    // Compared as signed numbers, so a negative size is refused before the cast below could turn
    // it into a huge one.
    if (bytes < static_cast<std::int64_t>(head.size() + tail.size()) || bytes > (16 << 20))
      return {{"error", "\"bytes\" must be 29 to 16 MiB"}};
    // `head` and `tail` take 28 bytes, so 100 bytes give 72 letters of padding.
    text = head + std::string(static_cast<std::size_t>(bytes) - head.size() - tail.size(), 'x') + tail;
  } else {
    text = command.value("text", "");
  }
  Send(session, std::move(text));
  return {{"ok", true}};
}

std::optional<json> Realtime::Admin(const json& command) {
  std::string cmd = command.value("cmd", "");
  // nullopt tells the caller that the command is not one of the socket's.
  if (cmd.rfind("socket_", 0) != 0) return std::nullopt;
  if (cmd == "socket_refuse") {
    double seconds = command.value("seconds", 0.0);
    // Set without the strand, as Admit reads it from outside too. 1.5 seconds gives 1500 ms from
    // now, and 0 ends a refusal. Open sockets are not touched.
    refuseUntilMs_ = SteadyMs() + static_cast<std::int64_t>(seconds * 1000);
    return json{{"ok", true}};
  }
  return OnStrand([this, command, cmd]() -> json {
    if (cmd == "socket_snapshot") return Snapshot();
    if (cmd == "socket_capture") return Capture(command);
    if (cmd == "socket_inject") return Inject(command);
    if (cmd == "socket_clear") {
      switches_.clear();
      return {{"ok", true}};
    }
    std::string session = command.value("session_id", "");
    if (cmd == "socket_drop") {
      auto found = sessions_.find(session);
      if (found == sessions_.end()) return {{"error", "no socket of session \"" + session + "\""}};
      // Nothing is unregistered here; the session stays listed until the socket's onClose has been
      // handled.
      found->second.socket->Drop();
      return {{"ok", true}};
    }
    if (cmd == "socket_switch") {
      Switch s;
      s.mode = command.value("mode", "");
      if (s.mode != "error" && s.mode != "close" && s.mode != "never" && s.mode != "delay")
        return {{"error", "\"mode\" must be \"error\", \"close\", \"never\" or \"delay\""}};
      if (session.empty()) return {{"error", "\"session_id\" is missing"}};
      s.code = command.value("code", "INTERNAL");
      s.message = command.value("message", "failing on purpose (admin switch)");
      s.delayMs = command.value("delay_ms", 0);
      s.count = command.value("count", -1);
      // Replaces an earlier switch for the same session and call. The session need not be
      // connected, so a switch can be set ahead of its socket.
      switches_[session][command.value("call", "*")] = s;
      return {{"ok", true}};
    }
    return {{"error", "unknown command \"" + cmd + "\""}};
  });
}

}  // namespace backend::server
