/*
 * Keeps the sessions, their statuses and the follow links in maps that mirror each other, and puts
 * the resulting events and replies into the Outbox it is handed. Connect must come first for a
 * session, since Update looks it up with at(), and Disconnect takes its traces out again. follows_
 * and followers_ hold the same links from both ends, and withStatus_ lists exactly the sessions
 * whose entry has a status, so they must change together. Only online_ is shared with other
 * threads, under onlineMutex_.
 */
#include "platform/backend/server/status_registry.h"

#include "platform/backend/server/api_error.h"

namespace backend::server {

namespace {

using nlohmann::json;

// Drops the key along with its last value, so a key left in an index has a non-empty set. An
// unknown key or value changes nothing.
void EraseFrom(std::map<std::string, std::set<std::string>>& index, const std::string& key, const std::string& value) {
  auto found = index.find(key);
  if (found == index.end()) return;
  found->second.erase(value);
  if (found->second.empty()) index.erase(found);
}

}  // namespace

// The early return counts a session at most once. A user with two visible sessions has a count of
// 2; hiding one leaves 1, still online, and hiding the other reaches 0 and erases the user, which
// is what Online() relies on.
void StatusRegistry::SetVisible(Entry& entry, bool visible) {
  if (entry.visible == visible) return;
  entry.visible = visible;
  std::lock_guard lock(onlineMutex_);
  int& count = online_[entry.presence.userId];
  count += visible ? 1 : -1;
  if (count == 0) online_.erase(entry.presence.userId);
}

bool StatusRegistry::Online(const std::string& userId) const {
  std::lock_guard lock(onlineMutex_);
  return online_.count(userId) > 0;
}

void StatusRegistry::Connect(const Presence& session, bool appearOnline) {
  Entry& entry = sessions_[session.sessionId];
  entry.presence = session;
  SetVisible(entry, appearOnline);
}

json StatusRegistry::PresenceJson(const Entry& entry, const std::string& status) const {
  json presence = ToJson(entry.presence);
  presence["status"] = status;
  return presence;
}

void StatusRegistry::Tell(const Entry& entry, const json& joins, const json& leaves, Outbox& out) const {
  auto followers = followers_.find(entry.presence.userId);
  if (followers == followers_.end()) return;
  std::vector<std::string> sessions;
  for (const std::string& follower : followers->second) {
    // Only the session itself is left out; another session of the same user that follows the user
    // is told.
    if (follower != entry.presence.sessionId) sessions.push_back(follower);
  }
  out.EventToAll(sessions, {{"event", "status_presence"}, {"joins", joins}, {"leaves", leaves}});
}

void StatusRegistry::Update(const Presence& caller, std::optional<std::string> status, Outbox& out) {
  if (status && status->size() > kStatusBytes) throw SocketRefusal("TOO_LARGE", "a status holds at most 1024 bytes");
  Entry& entry = sessions_.at(caller.sessionId);
  json joins = json::array(), leaves = json::array();
  // The leave needs the old status, so it is built before the entry is overwritten. Clearing a
  // status that was never set leaves both arrays empty: no event goes out, but the caller still
  // gets its reply.
  if (entry.status) leaves.push_back(PresenceJson(entry, *entry.status));
  if (status) joins.push_back(PresenceJson(entry, *status));
  entry.status = std::move(status);
  if (entry.status) {
    withStatus_[caller.userId].insert(caller.sessionId);
  } else {
    EraseFrom(withStatus_, caller.userId, caller.sessionId);
  }
  // Publishing a status shows the session; clearing it hides it.
  SetVisible(entry, entry.status.has_value());
  if (!joins.empty() || !leaves.empty()) Tell(entry, joins, leaves, out);
  out.Reply();
}

void StatusRegistry::Follow(const Presence& caller, const std::vector<std::string>& userIds, Outbox& out) {
  if (userIds.size() > kFollowsPerCall) throw SocketRefusal("TOO_LARGE", "follow at most 100 users a call");
  std::set<std::string>& mine = follows_[caller.sessionId];
  std::size_t added = 0;
  // Only ids not yet followed count towards the limit, and it is checked before anything is
  // inserted: with 995 followed and 6 new ids the sum is 1001, and the call is refused whole. The
  // lookup above may have created an empty set, which is removed again on each way out.
  for (const std::string& id : userIds) added += mine.count(id) ? 0 : 1;
  if (mine.size() + added > kFollowsPerSession) {
    if (mine.empty()) follows_.erase(caller.sessionId);
    throw SocketRefusal("LIMIT_REACHED", "a session follows at most 1000 users");
  }
  json presences = json::array();
  for (const std::string& id : userIds) {
    mine.insert(id);
    followers_[id].insert(caller.sessionId);
    auto statused = withStatus_.find(id);
    if (statused == withStatus_.end()) continue;
    for (const std::string& session : statused->second) {
      if (session == caller.sessionId) continue;
      // Both at() and the status dereference hold because withStatus_ lists only connected
      // sessions that have a status.
      const Entry& entry = sessions_.at(session);
      presences.push_back(PresenceJson(entry, *entry.status));
    }
  }
  if (mine.empty()) follows_.erase(caller.sessionId);
  out.Reply({{"presences", presences}});
}

void StatusRegistry::Unfollow(const Presence& caller, const std::vector<std::string>& userIds, Outbox& out) {
  if (userIds.size() > kFollowsPerCall) throw SocketRefusal("TOO_LARGE", "unfollow at most 100 users a call");
  for (const std::string& id : userIds) {
    EraseFrom(follows_, caller.sessionId, id);
    EraseFrom(followers_, id, caller.sessionId);
  }
  out.Reply();
}

void StatusRegistry::Disconnect(const Presence& session, Outbox& out) {
  auto found = sessions_.find(session.sessionId);
  if (found == sessions_.end()) return;
  Entry& entry = found->second;
  if (auto followed = follows_.find(session.sessionId); followed != follows_.end()) {
    for (const std::string& id : followed->second) EraseFrom(followers_, id, session.sessionId);
    follows_.erase(followed);
  }
  if (entry.status) {
    // The leave must be built while the entry still has its status. Links from followers to this
    // user stay in place, as they belong to the following sessions, so they hear of the user's
    // next session too.
    Tell(entry, json::array(), json::array({PresenceJson(entry, *entry.status)}), out);
    EraseFrom(withStatus_, session.userId, session.sessionId);
  }
  SetVisible(entry, false);
  sessions_.erase(found);
}

json StatusRegistry::Snapshot() const {
  json statuses = json::object(), follows = json::object(), followers = json::object();
  for (const auto& [id, entry] : sessions_) {
    if (entry.status) statuses[id] = *entry.status;
  }
  for (const auto& [id, users] : follows_) follows[id] = users;
  for (const auto& [id, sessions] : followers_) followers[id] = sessions;
  return {{"statuses", statuses}, {"follows", follows}, {"followers", followers}};
}

}  // namespace backend::server
