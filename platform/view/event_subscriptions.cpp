/*
 * Binds listeners to simulation sessions whichever of the two comes first. Two static lists, the
 * live subscription objects and the running sessions, make this work: Add binds a new listener to
 * the sessions already running, and AttachAll binds a starting session to the attach functions
 * already stored. Those functions stay for later games, while DetachAll drops the bindings of the
 * game that ends.
 */
#include "platform/view/event_subscriptions.h"

#include <algorithm>

namespace view {

namespace {
std::vector<EventSubscriptions*>& Live() {
  static std::vector<EventSubscriptions*> live;
  return live;
}
std::vector<sim::Session*>& Running() {
  static std::vector<sim::Session*> running;
  return running;
}
}  // namespace

EventSubscriptions::EventSubscriptions(engine::Component* owner) : owner_(owner) { Live().push_back(this); }

EventSubscriptions::~EventSubscriptions() {
  Clear();
  std::erase(Live(), this);
}

void EventSubscriptions::Clear() {
  for (const Binding& b : bindings_) b.session->Events().Remove(b.id);
  bindings_.clear();
  attaches_.clear();
}

void EventSubscriptions::Add(Attach attach) {
  for (sim::Session* s : Running()) bindings_.push_back({s, attach(s->Events())});
  attaches_.push_back(std::move(attach));
}

void EventSubscriptions::AttachAll(sim::Session& session) {
  // A repeated call would register the stored listeners twice, and each event would then be heard
  // twice.
  if (std::find(Running().begin(), Running().end(), &session) != Running().end()) return;
  Running().push_back(&session);
  for (EventSubscriptions* subs : Live())
    for (const Attach& attach : subs->attaches_) subs->bindings_.push_back({&session, attach(session.Events())});
}

// Call this while the session is alive: a binding left behind would make Clear follow a dangling
// pointer.
void EventSubscriptions::DetachAll(sim::Session& session) {
  std::erase(Running(), &session);
  for (EventSubscriptions* subs : Live()) {
    for (const Binding& b : subs->bindings_)
      if (b.session == &session) session.Events().Remove(b.id);
    std::erase_if(subs->bindings_, [&](const Binding& b) { return b.session == &session; });
  }
}

}  // namespace view
