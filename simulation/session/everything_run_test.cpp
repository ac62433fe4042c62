// Every event raised and every signal dispatched, every tick of a scripted
// match: nothing is allocated once warm, the run is deterministic, and the
// sync test re-simulates it without a difference.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/sim/session/allocation_counter.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/system_list.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/game_system.h"
#include "simulation/match/turfstorm_helper.h"
#include "simulation/session/match_test_fixture.h"
#include "simulation/training/training_system.h"
#include "simulation/training/waypoint_system.h"

namespace ts {
namespace {

// Appended after the fixed list. Its one character carries the kick and the
// ball that signals pass by reference; the helpers' answers go into them, so
// that they reach the checksums.
class Everything : public sim::System {
 public:
  // The payloads are filled once here, outside the counted ticks. The user name is too long to be
  // stored inside a string object, so any code that copied it into a fresh string during a tick
  // would have to allocate and would show up in the count.
  Everything() : System("Everything") {
    player_.username = "a player name longer than any small-string buffer";
    player_.nakamaID = "backend-id";
    teamName_.Set("Reds");
  }

  void Init(sim::Frame& f) override {
    // A tutorial match: the two tutorial systems hear their signals too.
    sim::SetSystemEnabled(f, *sim::FindSystem<WaypointSystem>(f), true);
    sim::SetSystemEnabled(f, *sim::FindSystem<TrainingSystem>(f), true);
    // One entity carries every component that Update asks for. Character, Bot and TeamLink
    // together are what GetBot filters on, and Kick and Ball are fetched from the same entity.
    const sim::EntityRef c = f.Create();
    f.Add<Character>(c)->Behaviour = sim::AssetRefFromPath("characters/test");
    f.Add<Bot>(c);
    // Blue, because Update asks IsInTeam for TEAM_BLU.
    f.Add<TeamLink>(c)->team = TurfstormHelper::TEAM_BLU;
    f.Add<Kick>(c)->Behaviour = sim::AssetRefFromPath("kicks/test");
    f.Add<Ball>(c)->Behaviour = sim::AssetRefFromPath("ball/test");
  }

  // Derives its varying arguments from the tick number and the frame, and keeps no running state
  // in the system itself. A re-simulated tick therefore repeats the same calls with the same
  // values, which both the sync test and the comparison of two runs depend on.
  void Update(sim::Frame& f) override {
    // Looked up from the frame on each tick, so the system holds no entity reference between ticks
    // and GetBot is exercised as well.
    const sim::EntityRef e = TurfstormHelper::GetBot(f);
    // Get returns a reference and leaves no room for a missing component, so this relies on Init
    // having added both Kick and Ball to the entity that GetBot finds.
    Kick& kick = f.Get<Kick>(e);
    Ball& ball = f.Get<Ball>(e);
    const int32_t n = f.Tick();
    // Runs through 0 to 7, while Play connects only slots 0 to 5. Tick 13 names slot 5, which is
    // connected; tick 14 names slot 6, which is not.
    const PlayerRef slot = n % 8;
    const bool odd = (n & 1) != 0;
    // Widened before the multiplication, so the product is formed in 64 bits. With 65536 raw as
    // 1.0, tick 1 gives about 0.62 and tick 120 gives 4860360 raw, about 74.2. As an angle that is
    // well over one turn, so ToDirection has to reduce it.
    const sim::FP x = sim::FP::FromRaw(int64_t{n} * 40503);
    const sim::FPVector2 v2 = TurfstormHelper::ToDirection(x);
    const sim::FPVector3 v3{v2.x, x, v2.y};
    // An asset id that changes every tick, made by moving the tick number into the upper 24 bits.
    // The cast comes first because the shift would exceed the width of an int32_t.
    const sim::AssetRef asset{static_cast<uint64_t>(n) << 40};

    // The attack direction adds 1 on ticks divisible by 3, where the team is 0, and subtracts 1 on
    // the others. Stored in the Kick component, a changed answer from either helper changes the
    // frame's checksum.
    kick.Strength = TurfstormHelper::ApplyModifier(f, e, EModifier::MovementSpeed, x) +
                    TurfstormHelper::GetTeamAttackDirection(n % 3);
    // The same angle as v2 but through the other function, so both direction helpers are run on
    // every tick.
    kick.Direction = TurfstormHelper::RadToDir(x);
    // The index is written only when all three answers are as expected for a linked blue character
    // without a JumpVelocity modifier. A different answer leaves the previous value in the Ball,
    // and the checksum differs from then on.
    if (TurfstormHelper::AreInSameTeam(f, e, e) &&
        TurfstormHelper::IsInTeam(f, e, TurfstormHelper::TEAM_BLU) &&
        !TurfstormHelper::TryGetModifier(f, e, EModifier::JumpVelocity))
      ball.modelIndex = n;

    // From here on each event is raised directly, and after the events each signal is dispatched.
    // The test expects at least one delivery per tick for every concrete event class, so a new
    // class needs a call here unless the match's own rules already raise it each tick.
    events::OnAbilityActivated(f, ability_);
    events::OnAbilityDeactivated(f, ability_);
    events::OnAbilityUpdate(f, ability_, v2);
    events::OnAbilityListen(f, ability_);
    // The enum arguments alternate between the values 0 and 1, and the old and new state are the
    // same value. These calls exercise raising and delivery, not a plausible sequence of states.
    events::OnDeployableStateChanged(f, e, static_cast<EDeployableState>(n % 2),
                                     static_cast<EDeployableState>(n % 2));
    events::OnDeployableTriggered(f, e);
    events::OnFireStatusChanged(f, e, odd);
    events::OnFireStatusChangedLocal(f, e, odd);
    events::OnFireStatusChangedVisitor(f, e, odd);
    events::OnTempScoreChanged(f, n, n);
    events::ShowEmote(f, e, n, n);
    events::OnFieldRefresh(f, e);
    events::OnGameStateChanged(f, static_cast<EGameState>(n % 2), static_cast<EGameState>(n % 2));
    // Passes the long user name set in the constructor, which makes this the call where a string
    // copy during the tick would be counted.
    events::OnPlayerDataSet(f, slot, player_);
    events::OnPlayerLinkedToCharacter(f, e, slot);
    events::OnPlayerUnlinkedFromCharacter(f, e, slot);
    events::FailedToLinkCharacter(f, slot);
    events::OnBallEntitySetup(f, e);
    events::WarnPlayerAFK(f, e, slot);
    events::DisconnectPlayerAFK(f, e, slot);
    events::UpdateRoomPropertiesJoinable(f, odd);
    events::UpdatePlayerPropertiesTeam(f, slot, n);
    events::OnMatchRestart(f);
    events::OnGameInitialized(f, game_);
    events::OnMatchTimerLeft(f, n, static_cast<EGameClockState>(n % 2));
    events::OnPlayerLateJoin(f, e, slot, x);
    events::OnPlayerReady(f, e, slot);
    events::OnTeamRequestProcessed(f, slot, n, odd);
    events::OnSetTeamNameProcessed(f, n, teamName_);
    events::KickPlayer(f, slot, slot);
    events::OnLastChanceTimerChanged(f, x);
    // The one entity fills every role in events that name several, so scorer-like and target-like
    // parameters are never told apart here.
    events::OnGoal(f, e, e, e);
    events::OnGoalsChanged(f, n, n);
    events::OnHealthChanged(f, e, x, x);
    events::OnBallKicked(f, v2, x);
    events::OnKickStrengthChanged(f, e, x, x);
    events::OnModifierAdded(f, e, static_cast<EModifier>(n % 2), static_cast<EModifierSource>(n % 2),
                            source_);
    events::OnModifierUpdated(f, e, static_cast<EModifier>(n % 2), static_cast<EModifierSource>(n % 2),
                              source_);
    events::OnModifierRemoved(f, e, static_cast<EModifier>(n % 2), static_cast<EModifierSource>(n % 2),
                              source_);
    events::OnMatchEventActivated(f, matchEvent_);
    events::OnMatchEventDeactivated(f, matchEvent_);
    events::OnMatchEventUpdate(f, matchEvent_);
    events::OnFireChargeAmountChanged(f, e, x);
    events::OnBadgeEarned(f, e, static_cast<EBadges>(n % 2));
    events::OnBadgeEarnedLocal(f, slot, static_cast<EBadges>(n % 2));
    events::OnScoreChanged(f, e, n, n);
    events::OnScoreboardStatChanged(f, e, static_cast<EScoreboardStats>(n % 2), n, n);
    events::OnEntityRespawned(f, e, v2, x, x);
    events::OnEntityAddedToTeam(f, e, n);
    events::OnEntityRemovedFromTeam(f, e, n);
    events::TrainingStarted(f, asset);
    events::TrainingCompleted(f);
    events::StepCompleted(f, step_);
    events::HideUI(f, odd, static_cast<EUIToHide>(n % 2));
    events::SubstepCompleted(f, step_);
    events::StepStarted(f, step_);
    events::OnWaypointStateChanged(f, e, static_cast<EWaypointState>(n % 2),
                                   static_cast<EWaypointState>(n % 2));
    events::OnWaypointTriggered(f, e, e);
    events::OnWaypointSpawned(f, e);
    events::BallBounced(f, e, v3, x, odd, v2);
    events::OnBallStateChanged(f, e, static_cast<EBallState>(n % 2), static_cast<EBallState>(n % 2));
    events::OnBallOwnerChanged(f, e, e, e);
    events::OnBallModelIndexChanged(f, e, n);
    events::OnCharacterStateChanged(f, e, static_cast<ECharacterState>(n % 2),
                                    static_cast<ECharacterState>(n % 2));
    events::OnTargetChanged(f, e, e);
    events::CharacterLanded(f, e);
    events::CharacterLandedSynced(f, e);
    events::DodgeBufferActivated(f, e);
    events::CharacterStomp(f, e);
    events::CharacterStomped(f, e);
    events::CharacterJumped(f, e);
    events::CharacterStartFalling(f, e);
    events::CharacterDidKick(f, e, odd, odd);
    events::OnEnterGoalArea(f, e);
    events::OnExitGoalArea(f, e);
    events::CharacterSteal(f, e);
    events::CharacterDodge(f, e);
    events::StaminaDepleted(f, e);
    events::StaminaRefilled(f, e, odd);
    events::CharacterGotTackled(f, e, odd);
    events::CharacterDidTackle(f, e, e);
    events::TrySprintWithoutStamina(f, e);
    events::OnCharacterInstantiated(f, e, slot);
    signals::OnAbilityActivated(f, ability_);
    signals::OnAbilityDeactivated(f, ability_);
    signals::OnAbilityUpdate(f, ability_);
    signals::ChangeDeployableState(f, e, static_cast<EDeployableState>(n % 2));
    signals::OnShowEmote(f, e, n);
    signals::SplatField(f, v2, n, n);
    signals::SplatFieldExclude(f, v2, n, n, n);
    signals::SplatFieldCross(f, v2, n);
    signals::ColorCel(f, v2, n);
    signals::ColorCelIdx(f, n, n);
    signals::OnPlayerEntityCreated(f, e, slot);
    signals::OnPlayerEntityDestroyed(f, e, slot);
    signals::OnBallEntitySetup(f, e);
    signals::OnGameStateChanged(f, static_cast<EGameState>(n % 2), static_cast<EGameState>(n % 2));
    signals::OnPlayerLinkedToCharacter(f, e, slot);
    signals::OnGoal(f, e, e, e);
    signals::ChangeGoals(f, n, n);
    signals::OnGoalsChanged(f, n, n);
    signals::SetHealthInternal(f, e, x);
    signals::OnHealthChanged(f, e, x, x);
    signals::AddModifier(f, e, static_cast<EModifier>(n % 2), static_cast<EModifierSource>(n % 2), source_);
    signals::RemoveModifier(f, e, static_cast<EModifier>(n % 2), static_cast<EModifierSource>(n % 2));
    signals::OnMatchEventActivated(f, matchEvent_);
    signals::OnMatchEventDeactivated(f, matchEvent_);
    signals::OnMatchEventUpdate(f, matchEvent_);
    signals::BecomeOnFire(f, e);
    signals::AwardBadge(f, e, static_cast<EBadges>(n % 2));
    signals::OnBadgeAwarded(f, e, static_cast<EBadges>(n % 2));
    signals::ChangeScore(f, e, n);
    signals::ChangeScoreboardStat(f, e, static_cast<EScoreboardStats>(n % 2), n);
    signals::RespawnEntity(f, e, n);
    signals::RespawnAllPlayers(f);
    signals::RespawnBall(f);
    signals::OnEntityRespawned(f, e);
    signals::AddEntityToTeam(f, e, n);
    signals::RemoveEntityFromTeam(f, e);
    signals::OnEntityAddedToTeam(f, e, n);
    signals::OnEntityRemovedFromTeam(f, e, n);
    signals::ExhaustedDialogue(f);
    signals::StepCompleted(f, step_);
    signals::SubstepCompleted(f, step_);
    signals::OnWaypointStateChanged(f, e, static_cast<EWaypointState>(n % 2),
                                    static_cast<EWaypointState>(n % 2));
    signals::OnWaypointTriggered(f, e, e);
    signals::OnBallChangeOwner(f, e, e, e);
    signals::OnTacklePlayer(f, e, e, v2);
    signals::GotTackledResponse(f, e, e, v2);
    signals::DidTackleResponse(f, e, e, v2);
    signals::CharacterGotTackled(f, e, odd);
    signals::OnGoombaStompPlayer(f, e, e);
    signals::DidStompResponse(f, e);
    signals::GotStompedResponse(f, e, e);
    signals::OnKick(f, ball);
    signals::ChargeKick(f, kick, x);
    signals::SetKickDirection(f, kick, v2);
    signals::DoKick(f, kick, e, e);
    signals::DoKickFromCharacter(f, kick, e, e, odd, odd);
    signals::DoKickFromBall(f, kick, e, v2, x);
    signals::KnockbackPlayer(f, e, e, v2, x, x, odd);
    signals::BallEnterState(f, e, static_cast<EBallState>(n % 2));
    signals::SwitchCharacterState(f, e, static_cast<ECharacterState>(n % 2));
    signals::OnCharacterStateChanged(f, e, static_cast<ECharacterState>(n % 2),
                                     static_cast<ECharacterState>(n % 2));
  }

 private:
  // These payloads live outside the frame and so are not part of its checksum. Update must not
  // assign them: a value that moved on from tick to tick would differ when a tick is simulated
  // again.
  RuntimePlayer player_;
  TeamName teamName_;
  // The braces give this payload and those below a defined initial value, so two separately built
  // systems start out with equal contents.
  Game game_{};
  Ability ability_{};
  MatchEvent matchEvent_{};
  TrainingStep step_{};
  ModifierSource source_{};
};

// What one run leaves behind for the test to judge, collected by callbacks while the session
// ticks.
struct Played {
  std::vector<uint64_t> checksums;
  // Indexed by event id and of fixed size, so counting a delivery never allocates.
  std::array<int32_t, kEventTypeCount> delivered{};
  long allocations = 0;
  // Empty when every tick succeeded.
  std::string error;
};

// Builds a new match, session and Everything system on each call, so two calls share no simulation
// state. What they do share is the global allocation counter, which is reset only once the warm-up
// is over; ticks must therefore be greater than kWarmUp for the returned count to belong to this
// run.
Played Play(int32_t ticks) {
  test::TestMatch match;
  sim::SessionSetup setup = MakeSessionSetup(match.setup);
  setup.systems.push_back(std::make_unique<Everything>());
  setup.syncTestTicks = 2;
  // An interval of 1 yields a checksum for each tick, which the test's comparison with kTicks
  // requires.
  setup.checksumInterval = 1;
  Played run;
  // The callback below appends while a tick is being counted. Without the room reserved here, the
  // vector's own growth would be reported as an allocation of the simulation.
  run.checksums.reserve(static_cast<size_t>(ticks));
  // Captures run by reference, so run is declared before the session and outlives it.
  setup.onVerifiedChecksum = [&run](int32_t, uint64_t sum) { run.checksums.push_back(sum); };
  sim::LocalSession session(std::move(setup));
  // Listening for the base class receives events of every type, and each is counted under its own
  // id.
  session.Events().Listen<sim::EventBase>(
      [&run](const sim::EventBase& e) { ++run.delivered[static_cast<size_t>(e.id)]; });
  for (int32_t slot = 0; slot < 6; ++slot) session.SetConnected(slot, true);
  // The first three ticks may allocate, for instance while buffers grow to their working size.
  constexpr int32_t kWarmUp = 3;
  for (int32_t t = 1; t <= ticks; ++t) {
    // With t starting at 1, the reset comes just before tick 4; a run of 120 ticks is thus
    // measured over ticks 4 to 120, 117 in all.
    if (t == kWarmUp + 1) sim::allocations::count = 0;
    // Counting is on only around Tick itself, so the loop's own work and the error text built
    // below stay out of the result.
    sim::allocations::counting = t > kWarmUp;
    const bool ok = session.Tick();
    sim::allocations::counting = false;
    // Stops at the first failed tick, keeping its description; the checksums then stay fewer than
    // the ticks asked for.
    if (!ok) {
      run.error = sim::Describe(session.Error());
      break;
    }
  }
  run.allocations = sim::allocations::count;
  return run;
}

TEST(EverythingRun, AllocatesNothingRepeatsAndPassesTheSyncTest) {
  constexpr int32_t kTicks = 120;
  const Played first = Play(kTicks);
  // Asserted before anything else, because a run that broke off early could also show zero
  // allocations.
  ASSERT_EQ(first.error, "");
  EXPECT_EQ(first.allocations, 0);
  // Makes sure that the comparison at the end covers 120 real values, since two empty lists would
  // be equal too.
  ASSERT_EQ(first.checksums.size(), static_cast<size_t>(kTicks));
  // Every concrete class was raised and delivered at least once per tick
  // (the match's own rules, reached through the signals, raise some more).
  for (int32_t id = 0; id < kEventTypeCount; ++id) {
    // Abstract classes have ids in the same range but serve only as bases, so a delivery under
    // such an id would mean that an event carried the wrong one.
    if (GetEventType(id).IsAbstract())
      EXPECT_EQ(first.delivered[static_cast<size_t>(id)], 0) << GetEventType(id).name;
    else
      EXPECT_GE(first.delivered[static_cast<size_t>(id)], kTicks) << GetEventType(id).name;
  }
  const Played second = Play(kTicks);
  ASSERT_EQ(second.error, "");
  // Compares the whole sequence, not just the final value, so runs that part ways and meet again
  // still fail.
  EXPECT_EQ(second.checksums, first.checksums);
}

}  // namespace
}  // namespace ts
