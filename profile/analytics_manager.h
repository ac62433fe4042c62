// AnalyticsManager: builds and sends the game's analytics records, keeps the
// session counters, and keeps them in the preferences ("Turfstorm.Session")
// while the application is in the background, to send at the next start if
// it never comes back. It hears the match client's game-ended hook (a player
// leaving a running game), follows the running game (match_game.h) for the
// finished match, and is a party observer. Kept across scene loads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/end_reason.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/frame.h"
#include "profile/match_game.h"
#include "social/party_callbacks.h"

namespace ts {

enum class EAddFriendSource : int32_t { Scoreboard = 0, PartyMenu = 1, PrivateMatchLobby = 2 };
// "Scoreboard", ...; "unknown" for a value not listed.
const char* AddFriendSourceName(EAddFriendSource source);

class AnalyticsManager : public engine::Component,
                         public IMatchGameFollower,
                         public IPartyConnectionCallbacks,
                         public IPartyInviteCallbacks {
 public:
  static constexpr const char* kSessionKey = "Turfstorm.Session";

  struct SessionData {
    int32_t matches_completed = 0;
    int32_t matches_incompleted = 0;
    int32_t matches_won = 0;
    int32_t matches_lost = 0;
    float time_played = 0;  // seconds of scaled time, like session_length
    float time_spent_spectating = 0;
    float session_length = 0;
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
      v("matches_completed", self.matches_completed);
      v("matches_incompleted", self.matches_incompleted);
      v("matches_won", self.matches_won);
      v("matches_lost", self.matches_lost);
      v("time_played", self.time_played);
      v("time_spent_spectating", self.time_spent_spectating);
      v("session_length", self.session_length);
    }
  };

  // The first instance; a later one removes itself.
  static AnalyticsManager* Instance();

  SessionData sessionData;
  int32_t lastMatchStartTime = 0;  // whole seconds of the match clock
  // Badge experience for player_match_stats, in the match's assets.
  sim::AssetRef badgeConfig = sim::AssetRefFromPath("badges/badges");

  void SendEvent_TutorialComplete(int32_t steps, bool completed);
  void SendEvent_RateUs(int32_t rating);
  void SendEvent_AddFriend(EAddFriendSource source);
  void SendEvent_InviteToParty(bool from_menu);
  void SendEvent_JoinParty(bool from_menu);
  // match_quit, once per match, for the running game's first local player;
  // nothing when no local player is linked in the frame.
  void SendEvent_GameEnded(const sim::Frame& frame, EEndReason reason);
  // player_match_stats from a match's 16 badge counts; nothing outside a room.
  void SendEvent_Player_Match_Stats(bool matchEnded, const std::array<int32_t, 16>& counts);
  void SendEvent_SessionEnd();
  static void SendSessionEnd(const SessionData& data);

  bool MatchReported() const { return reported_; }

  void OnGameAttached(sim::Session& session) override;
  void OnGameDetached(sim::Session& session) override;
  void OnGameStarted(const sim::Session& session) override;
  void OnGameResynced(const sim::Session& session) override;

  void OnInviteSent(const std::string& userId) override;
  void OnJoinedParty(const Party& party) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void StartMatch(const sim::Session& session);
  void StoreSession();
  void DropStoredSession();
  static bool ClientInRoom();

  bool reported_ = false;  // this match's match_quit went out
  bool duplicate_ = false;
  bool partyRegistered_ = false;
  engine::ListenerId gameEndedListener_ = 0;
  GameEventListeners listeners_;
};

}  // namespace ts
