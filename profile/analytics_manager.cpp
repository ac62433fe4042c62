/*
 * Collects counters for the running app session and turns them, and the results of matches, into
 * analytics records. Update adds up the times and SendEvent_GameEnded the match counts; the totals
 * leave as one session record when the app quits. While the app is in the background a copy lies
 * in the preference store, and the next Awake sends it if the app never came back. StartMatch sets
 * the entry time and clears the reported_ flag that SendEvent_GameEnded reads, so it has to run
 * before a match ends. Friend and party events go out through quillfernPlusSystem instead.
 */
#include "profile/analytics_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "client/turfstorm_client.h"
#include "platform/engine/json_record.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "profile/analytics_records.h"
#include "profile/experience_config.h"
#include "profile/preference_store.h"
#include "profile/user_profile_manager.h"
#include "profile/user_unlocks.h"
#include "services/core/analytics_pipeline.h"
#include "services/core/instance.h"
#include "services/core/quillfern_plus_system.h"
#include "simulation/events/events.h"
#include "simulation/match/game_system.h"
#include "simulation/match/score_system.h"
#include "simulation/match/team_system.h"
#include "simulation/state/components.h"
#include "social/party_system.h"

namespace ts {

namespace {

// Weak, so it doesn't keep the manager alive; the first one to wake claims it.
engine::Weak<AnalyticsManager> instance;

// Converting a float outside the int32_t range is undefined, so the value is clamped to 2e9 either
// way, below the limit of 2147483647. NaN and infinity become 0, and fractions are cut: 59.9 gives
// 59.
int32_t WholeSeconds(float seconds) {
  return std::isfinite(seconds) ? static_cast<int32_t>(std::clamp(seconds, -2e9f, 2e9f)) : 0;
}

// Gives 0 when the frame has no Game singleton. The cast is only for reading.
int32_t GameClockSeconds(const sim::Frame& frame) {
  const Game* game = const_cast<sim::Frame&>(frame).TryGetSingleton<Game>();
  return game ? GameSystem::WholeSeconds(game->gameTime) : 0;
}

// May return null, with or without a client, so callers have to test it.
RelayClient* Relay() {
  TurfstormClient* client = TurfstormClient::GetInstance();
  return client ? client->QClient() : nullptr;
}

// Without a party system the local player counts as a party of one.
int32_t PartySize() {
  PartySystem* party = PartySystem::instance();
  return party ? party->GetPartyMemberCount() : 1;
}

}  // namespace

// The text is sent as the event's source, so changing a string changes the reported data.
const char* AddFriendSourceName(EAddFriendSource source) {
  switch (source) {
    case EAddFriendSource::Scoreboard: return "Scoreboard";
    case EAddFriendSource::PartyMenu: return "PartyMenu";
    case EAddFriendSource::PrivateMatchLobby: return "PrivateMatchLobby";
  }
  return "unknown";
}

AnalyticsManager* AnalyticsManager::Instance() { return FindInstance(instance); }

void AnalyticsManager::Awake() {
  // Destruction isn't immediate, so duplicate_ tells Start and OnDestroy to leave alone the
  // registrations that belong to the first manager.
  if (instance && instance.get() != this) {
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  instance = engine::Weak<AnalyticsManager>(this);
  engine::DontDestroyOnLoad(&object());
  // A session that ended in the background: sent now. The key stays when
  // nothing can carry the record yet.
  PreferenceStore& store = PreferenceStore::Get();
  if (store.HasKey(kSessionKey) && AnalyticsPipeline::Instance()) {
    constexpr engine::JsonLimits kSessionLimits{64 << 10};  // a few counters
    auto stored = engine::FromJson<SessionData>(store.GetString(kSessionKey), kSessionLimits);
    if (stored.ok()) {
      SendSessionEnd(stored.value());
    } else {
      engine::Log::Warning("[AnalyticsManager] The stored session could not be read (" + stored.error().message +
                               "); dropped",
                           this);
    }
    // Reached for an unreadable session too; if it were kept, the same text would fail again at
    // the next start.
    DropStoredSession();
  }
  // The stored session has been dealt with by now, so this run counts from zero.
  sessionData = {};
  // The lambda captures this, so OnDestroy has to remove it with the handle kept here.
  gameEndedListener_ = TurfstormClient::GameEndedHook().Add(
      [this](const sim::Frame& frame, EEndReason reason) { SendEvent_GameEnded(frame, reason); });
}

void AnalyticsManager::Start() {
  if (duplicate_) return;
  if (PartySystem* party = PartySystem::instance()) {
    party->AddCallbackTarget(this);
    partyRegistered_ = true;
  }
  MatchGame::Follow(this);
}

// Undoes what Awake and Start set up. The party system is looked up again because it may have gone
// first.
void AnalyticsManager::OnDestroy() {
  if (duplicate_) return;
  MatchGame::Unfollow(this);
  TurfstormClient::GameEndedHook().Remove(gameEndedListener_);
  if (partyRegistered_)
    if (PartySystem* party = PartySystem::instance()) party->RemoveCallbackTarget(this);
}

// The three times overlap. After 10 seconds in menus and a 60 second match watched for its last
// 20, session_length is 70, time_played 60 and time_spent_spectating 20.
void AnalyticsManager::Update() {
  const float dt = engine::Time::deltaTime();
  sessionData.session_length += dt;
  sim::Session* session = MatchGame::Current();
  if (!session || session->IsDestroyed() || session->Stopped()) return;
  sessionData.time_played += dt;
  // Spectating means that no PlayerLink in the verified frame belongs to a local player; predicted
  // state isn't consulted.
  bool playing = false;
  for (auto [e, link] : const_cast<sim::Frame&>(session->Verified()).Filter<PlayerLink>()) {
    (void)e;
    playing = playing || session->IsLocalPlayer(link->Player);
  }
  if (!playing) sessionData.time_spent_spectating += dt;
}

// Overwrites the previous copy and saves at once, since an app stopped in the background gets no
// later chance to write.
void AnalyticsManager::StoreSession() {
  PreferenceStore& store = PreferenceStore::Get();
  store.SetString(kSessionKey, engine::ToJson(sessionData));
  store.Save();
}

void AnalyticsManager::DropStoredSession() {
  PreferenceStore& store = PreferenceStore::Get();
  // Pause and focus may both report one return to the app; the second call finds no key and skips
  // the save.
  if (!store.HasKey(kSessionKey)) return;
  store.DeleteKey(kSessionKey);
  store.Save();
}

// On return the session goes on in memory, so the stored copy has to go, or the next start would
// send the same counters again. Focus changes are handled the same way, and storing twice just
// overwrites.
void AnalyticsManager::OnApplicationPause(bool paused) {
  if (paused)
    StoreSession();
  else
    DropStoredSession();
}

void AnalyticsManager::OnApplicationFocus(bool focused) {
  if (!focused)
    StoreSession();
  else
    DropStoredSession();
}

void AnalyticsManager::OnApplicationQuit() {
  SendEvent_SessionEnd();
  // With the pipeline down the record may never leave this run: the
  // session is kept, as it is now, for the next start to send.
  AnalyticsPipeline* pipeline = AnalyticsPipeline::Instance();
  if (pipeline && pipeline->IsUp())
    DropStoredSession();
  else
    StoreSession();
}

// Takes the counters as an argument so that Awake can send a stored session without mixing it into
// the current one.
void AnalyticsManager::SendSessionEnd(const SessionData& d) {
  session_end record;
  record.matches_completed = d.matches_completed;
  record.matches_incompleted = d.matches_incompleted;
  record.matches_won = d.matches_won;
  record.matches_lost = d.matches_lost;
  record.time_played = WholeSeconds(d.time_played);
  record.session_length = WholeSeconds(d.session_length);
  Analytics::Utils::EmitEvent(record);
}

void AnalyticsManager::SendEvent_SessionEnd() { SendSessionEnd(sessionData); }

void AnalyticsManager::SendEvent_TutorialComplete(int32_t steps, bool completed) {
  tutorial_complete record;
  record.steps_completed = steps;
  record.completed = completed;
  Analytics::Utils::EmitEvent(record);
}

void AnalyticsManager::SendEvent_RateUs(int32_t rating) {
  rate_us record;
  record.rating = rating;
  Analytics::Utils::EmitEvent(record);
}

// The current friend count goes along with the source. Without the facade nothing is sent.
void AnalyticsManager::SendEvent_AddFriend(EAddFriendSource source) {
  if (quillfernPlusSystem* facade = quillfernPlusSystem::Instance())
    facade->SendAnalyticsAddFriend(AddFriendSourceName(source), facade->GetFriendCount());
}

void AnalyticsManager::SendEvent_InviteToParty(bool from_menu) {
  if (quillfernPlusSystem* facade = quillfernPlusSystem::Instance())
    facade->SendAnalyticsInviteToParty(from_menu, PartySize());
}

void AnalyticsManager::SendEvent_JoinParty(bool from_menu) {
  if (quillfernPlusSystem* facade = quillfernPlusSystem::Instance()) facade->SendAnalyticsJoinParty(from_menu);
}

bool AnalyticsManager::ClientInRoom() {
  RelayClient* relay = Relay();
  return relay && relay->InRoom();
}

// An invite sent outside a relay room counts as coming from the menu, one sent inside a room does
// not.
void AnalyticsManager::OnInviteSent(const std::string&) { SendEvent_InviteToParty(!ClientInRoom()); }

void AnalyticsManager::OnJoinedParty(const Party&) {
  PartySystem* party = PartySystem::instance();
  // The party's leader isn't reported as having joined it. Without a party system the check is
  // passed over and the event is sent.
  if (party && party->IsPartyLeader(party->GetUserID())) return;
  SendEvent_JoinParty(!ClientInRoom());
}

// The listeners are tied to this session and OnGameDetached removes them with it. Reaching
// MatchFinished is what reports a match played to its end.
void AnalyticsManager::OnGameAttached(sim::Session& session) {
  listeners_.Listen<EventOnGameStateChanged>(session, [this](const EventOnGameStateChanged& e) {
    if (e.newState == EGameState::MatchFinished) SendEvent_GameEnded(*e.frame, EEndReason::game_end);
  });
  // A restart stays within the same session, so the per-match state is reset here: the next entry
  // time is 0 and a new end may be reported.
  listeners_.Listen<EventOnMatchRestart>(session, [this](const EventOnMatchRestart&) {
    lastMatchStartTime = 0;
    reported_ = false;
  });
}

void AnalyticsManager::OnGameDetached(sim::Session& session) { listeners_.RemoveAll(session); }
void AnalyticsManager::OnGameStarted(const sim::Session& session) { StartMatch(session); }
void AnalyticsManager::OnGameResynced(const sim::Session& session) { StartMatch(session); }

// Used for a start and for a resync, so a player who comes in late is timed from the clock at that
// moment. Entering at 40 and ending at 100 gives a play_time of 60.
void AnalyticsManager::StartMatch(const sim::Session& session) {
  lastMatchStartTime = GameClockSeconds(session.Verified());
  reported_ = false;
}

// Reached both from the finished state and from the client's game-ended hook. The first report
// wins: leaving after the match has finished doesn't add a second record or count it as
// incomplete.
void AnalyticsManager::SendEvent_GameEnded(const sim::Frame& frame, EEndReason reason) {
  if (reported_) return;
  sim::Frame& f = const_cast<sim::Frame&>(frame);  // read only: filters have no const form
  const sim::Session* session = MatchGame::Current();
  // Stays -1 without a session. The local >= 0 test below keeps that from matching a link whose
  // Player is also negative.
  const int32_t local = session ? session->FirstLocalPlayer() : -1;
  bool linked = false;
  for (auto [e, link] : f.Filter<PlayerLink>()) {
    (void)e;
    linked = linked || (local >= 0 && link->Player == local);
  }
  // Without a linked local player there is nothing to report. reported_ stays false, so a later
  // call can still report the match.
  if (!linked) return;

  match_quit record;
  record.end_reason = std::string(EndReasonName(reason));
  // Each step of the chain may be missing, and the character name is then left unset while the
  // record is still sent.
  if (const UserCustomization* c = UserProfileManager::Customization())
    if (UserUnlocks* unlocks = UserUnlocks::Instance(); unlocks && unlocks->assetContainerCharacters)
      if (const CharacterConfig* character = unlocks->assetContainerCharacters->At(c->equippedCharacter))
        record.character = character->displayName;
  if (RelayClient* relay = Relay()) {
    record.room_id = relay->RoomName();
    record.match_id = relay->RoomMatchCounter().value_or(0);
    record.is_public = relay->RoomIsVisible();
  }
  record.party_size = PartySize();
  record.entry_time = lastMatchStartTime;
  record.exit_time = GameClockSeconds(frame);
  record.play_time = record.exit_time - record.entry_time;

  // These defaults hold when the player has no entity or no team of 0 or 1. A spectator's record
  // is then written from the side of team 0.
  int32_t team = 0;
  bool spectating = true;
  sim::EntityRef character;
  if (GameSystem::TryGetPlayerEntity(frame, local, character)) {
    const TeamLink* link = f.TryGet<TeamLink>(character);
    const int32_t linkedTeam = link ? link->team : -1;
    record.player_goals = ScoreSystem::GetScoreboardStat(frame, character, EScoreboardStats::Goals);
    if (linkedTeam == 0 || linkedTeam == 1) {
      team = linkedTeam;
      spectating = false;
    }
  }
  // team is 0 or 1 by now, so other is the opposite one and both are valid indices into the
  // scores.
  const int32_t other = 1 - team;
  // Teams are taken to have 3 places: 2 players in the team leave 1 bot.
  record.bots_on_your_team = 3 - TeamSystem::GetPlayersInTeam(frame, team);
  record.bots_on_other_team = 3 - TeamSystem::GetPlayersInTeam(frame, other);
  if (const Goals* goals = f.TryGetSingleton<Goals>()) {
    record.goals_for_your_team = goals->scores[static_cast<size_t>(team)];
    record.goals_for_other_team = goals->scores[static_cast<size_t>(other)];
  }

  // A spectator's finished match counts as completed but as neither won nor lost. Any reason other
  // than game_end counts as incomplete.
  if (reason == EEndReason::game_end) {
    ++sessionData.matches_completed;
    if (!spectating) {
      if (record.goals_for_your_team > record.goals_for_other_team)
        ++sessionData.matches_won;
      else
        ++sessionData.matches_lost;
    }
  } else {
    ++sessionData.matches_incompleted;
  }
  reported_ = true;
  Analytics::Utils::EmitEvent(record);
}

// Sends nothing outside a relay room, since the record is identified by room name and match
// counter. counts is indexed by the EBadges value.
void AnalyticsManager::SendEvent_Player_Match_Stats(bool, const std::array<int32_t, 16>& counts) {
  RelayClient* relay = Relay();
  if (!relay || !relay->InRoom()) return;
  player_match_stats record;
  record.room_id = relay->RoomName();
  record.match_id = relay->RoomMatchCounter().value_or(0);
  auto count = [&counts](EBadges badge) { return counts[static_cast<size_t>(badge)]; };
  record.assists = count(EBadges::Assist);
  record.goals = count(EBadges::Goal);
  record.aerial_goals = count(EBadges::AerialGoal);
  record.lob_goals = count(EBadges::LobGoal);
  record.hat_tricks = count(EBadges::HatTrick);
  record.mvp = count(EBadges::MVP);
  record.overtime_goals = count(EBadges::OvertimeGoal);
  record.saves = count(EBadges::Save);
  record.steals = count(EBadges::Steal);
  record.win = count(EBadges::Win);
  record.match_completed = count(EBadges::Lose);
  record.stomps = count(EBadges::Stomp);
  record.dodges = count(EBadges::Dodge);
  record.knockbacks = count(EBadges::Knockback);
  record.passes = count(EBadges::TapPass);
  record.on_fire = count(EBadges::OnFire);
  // Summed in 64 bits so that the total can't wrap before the clamp below: 100000 badges at 30000
  // each make 3000000000, which is sent as 2147483647. Without a match setup or its assets the
  // total stays 0.
  int64_t total = 0;
  if (const MatchSetup* match = MatchGame::Match(); match && match->assets)
    for (size_t b = 0; b < counts.size(); ++b)
      if (counts[b] != 0)
        total += static_cast<int64_t>(counts[b]) * BadgeExperience(*match->assets, badgeConfig, static_cast<EBadges>(b));
  record.total_xp = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  Analytics::Utils::EmitEvent(record);
}

}  // namespace ts
