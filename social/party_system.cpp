/*
 * Publishes the party system through a weak reference set in Awake and routes its notices to
 * observers. AddTarget files an observer in one event list per notice and keeps a closure that
 * undoes each filing. RemoveTarget finds the record by object address and runs those closures.
 */
#include "social/party_system.h"

#include <algorithm>

#include "services/core/instance.h"

namespace ts {

namespace {
engine::Weak<PartySystem> the_instance;
}

PartySystem* PartySystem::instance() { return FindInstance(the_instance); }

void PartySystem::Awake() { the_instance = engine::Weak<PartySystem>(this); }

namespace {

template <class... Args, class F>
std::function<void()> File(engine::Event<Args...>& list, F notice) {
  engine::ListenerId id = list.Add(std::move(notice));
  // The list is captured by reference, so the closure must not outlive it; both belong to the same
  // PartySystem.
  return [&list, id] { list.Remove(id); };
}

}  // namespace

void PartySystem::AddTarget(void* object, IPartyConnectionCallbacks* connection, IPartyInviteCallbacks* invite) {
  if (!object) return;
  // Callers pass the complete object's address, so registering through another base pointer still
  // counts as a duplicate.
  for (const Target& t : targets_)
    if (t.object == object) return;
  Target target{object, {}};
  if (connection) {
    target.removers.push_back(File(joinedParty_, [connection](const Party& p) { connection->OnJoinedParty(p); }));
    target.removers.push_back(File(leftParty_, [connection] { connection->OnLeftParty(); }));
  }
  if (invite) {
    target.removers.push_back(File(inviteSent_, [invite](const std::string& id) { invite->OnInviteSent(id); }));
    target.removers.push_back(File(inviteReceived_, [invite](const std::string& id) { invite->OnInviteReceived(id); }));
  }
  targets_.push_back(std::move(target));
}

void PartySystem::RemoveTarget(void* object) {
  auto it = std::find_if(targets_.begin(), targets_.end(), [object](const Target& t) { return t.object == object; });
  if (it == targets_.end()) return;
  for (auto& remove : it->removers) remove();
  targets_.erase(it);
}

}  // namespace ts
