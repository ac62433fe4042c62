#include "profile/match_game.h"

#include <algorithm>

#include "profile/user_profile_manager.h"

namespace ts {

namespace {

struct Attached {
  sim::Session* session = nullptr;
  const MatchSetup* match = nullptr;
  std::vector<sim::GameCallbacks::ListenerId> callbacks;
};

Attached attached;
std::vector<IMatchGameFollower*> followers;

bool Follows(IMatchGameFollower* f) { return std::find(followers.begin(), followers.end(), f) != followers.end(); }

}  // namespace

void MatchGame::Attach(sim::Session& session, const MatchSetup* match) {
  Detach();
  attached.session = &session;
  attached.match = match;
  sim::GameCallbacks& callbacks = session.Callbacks();
  attached.callbacks = {
      callbacks.Listen(sim::GameCallback::Started,
                       [](const sim::Session& s) { Notify(&IMatchGameFollower::OnGameStarted, s); }),
      callbacks.Listen(sim::GameCallback::Resynced,
                       [](const sim::Session& s) { Notify(&IMatchGameFollower::OnGameResynced, s); }),
      callbacks.Listen(sim::GameCallback::Destroyed, [](const sim::Session& s) {
        Notify(&IMatchGameFollower::OnGameDestroyed, s);
        Detach();
      }),
  };
  for (IMatchGameFollower* f : std::vector<IMatchGameFollower*>(followers))
    if (Follows(f)) f->OnGameAttached(session);
}

void MatchGame::Detach() {
  sim::Session* session = attached.session;
  if (!session) return;
  for (sim::GameCallbacks::ListenerId id : attached.callbacks) session->Callbacks().Remove(id);
  attached = {};
  for (IMatchGameFollower* f : std::vector<IMatchGameFollower*>(followers))
    if (Follows(f)) f->OnGameDetached(*session);
}

void MatchGame::EndForQuit() {
  if (attached.session) Notify(&IMatchGameFollower::OnGameDestroyed, *attached.session);
}

sim::Session* MatchGame::Current() { return attached.session; }
const MatchSetup* MatchGame::Match() { return attached.match; }

void MatchGame::Follow(IMatchGameFollower* follower) {
  if (!follower || Follows(follower)) return;
  followers.push_back(follower);
  if (attached.session) follower->OnGameAttached(*attached.session);
}

void MatchGame::Unfollow(IMatchGameFollower* follower) {
  auto it = std::find(followers.begin(), followers.end(), follower);
  if (it == followers.end()) return;
  followers.erase(it);
  if (attached.session) follower->OnGameDetached(*attached.session);
}

void MatchGame::Notify(void (IMatchGameFollower::*notice)(const sim::Session&), const sim::Session& session) {
  UserProfileManager::SaveBatch batch;
  for (IMatchGameFollower* f : std::vector<IMatchGameFollower*>(followers))
    if (Follows(f)) (f->*notice)(session);
}

}  // namespace ts
