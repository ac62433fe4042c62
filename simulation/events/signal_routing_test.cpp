// Who hears each signal: the systems that dispatch reaches, in order, in an
// ordinary match and in a tutorial match (where WaypointSystem and
// TrainingSystem are enabled).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/system_list.h"
#include "simulation/session/match_test_fixture.h"
#include "simulation/events/signals.h"
#include "simulation/session/system_setup.h"

namespace ts {
namespace {

using Names = std::vector<std::string>;

// One row of the expected routing. Rows fill it by position, so the order of the members is part
// of the table's format.
struct Route {
  // Comes from sim::SignalId for the signal's type and is what the lookup uses.
  int signalId;
  // Only printed when a row fails. It is typed separately from the id, so a wrong label does not
  // fail the test but points the reader at the wrong signal.
  const char* signal;
  Names tutorial;  // every handler; an ordinary match skips the two tutorial systems
};

// Builds the real system list from a match setup and compares it with a table. GoogleTest makes a
// new fixture object for each TEST_F, so tutorial systems enabled by one test stay out of the
// other.
class SignalRouting : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, not in the order written here. list_
  // reads match_.setup, so match_ has to be declared before it.
  SignalRouting() : list_(SystemSetup::CreateSystems(match_.setup)), f_(MatchFrameLayout()) {
    // Sets the starting enabled flags in the frame. The first pass of Check relies on
    // WaypointSystem and TrainingSystem being off after this.
    list_.ResetEnabled(f_);
  }

  // The systems a dispatch on f_ calls, in order.
  Names Called(int signalId) const {
    // Nothing is dispatched: the names are read from the handler table, so no system code runs and
    // the frame is not changed.
    Names names;
    // The list holds handlers of disabled systems too, and the frame decides which of them count.
    // Skipping those keeps the others in their order, so the result can be compared name by name
    // with a row. A signal with no enabled handler gives an empty list.
    for (const sim::SignalHandler& h : list_.Handlers(signalId))
      if (list_.IsEnabled(f_, h.system)) names.emplace_back(list_.At(h.system).Name());
    return names;
  }

  // Finds the two systems by name, so it does not depend on their positions in the list. If one is
  // renamed, nothing is enabled for it and the tutorial pass fails on the rows that name it.
  // Nothing here turns them off again.
  void EnableTutorial() {
    // The position in the list is also the index the frame uses for the enabled flag, so i serves
    // both calls.
    for (int i = 0; i < list_.Count(); ++i)
      if (list_.At(i).Name() == "WaypointSystem" || list_.At(i).Name() == "TrainingSystem")
        f_.SetSystemEnabled(i, true);
  }

  // Tests each row twice on the same frame, first as an ordinary match and then as a tutorial
  // match. Call it once per test: a second call would start with the tutorial systems already
  // enabled, and its ordinary pass would fail on rows that name them.
  void Check(const std::vector<Route>& routes) {
    for (const Route& r : routes) {
      // Derived from the tutorial list, so a row states the order only once. For ISignalOnGoal,
      // GameSystem, BadgeSystem, BallSystem and OnFireSystem remain after TrainingSystem is
      // dropped; for ISignalOnShowEmote nothing remains, so no system may hear it.
      Names ordinary;
      for (const std::string& n : r.tutorial)
        if (n != "WaypointSystem" && n != "TrainingSystem") ordinary.push_back(n);
      // Vector equality checks order as well as membership, so the right systems in the wrong
      // order fail. EXPECT_EQ lets the loop go on, so one run reports every row that differs.
      EXPECT_EQ(Called(r.signalId), ordinary) << r.signal << " in an ordinary match";
    }
    // Has to stay between the two loops, since the first pass needs these systems off and the
    // second needs them on.
    EnableTutorial();
    for (const Route& r : routes)
      EXPECT_EQ(Called(r.signalId), r.tutorial) << r.signal << " in a tutorial match";
  }

  // Keep this first: list_ is built from its setup, and members are destroyed in reverse order, so
  // it also outlives list_ and f_.
  test::TestMatch match_;
  sim::SystemList list_;
  // Holds the enabled flags that Called reads, so the same list gives different answers before and
  // after EnableTutorial.
  sim::Frame f_;
};

// Pins down the silent signals as well as the handled ones. An empty row such as ISignalSplatField
// fails as soon as a system in the list starts to handle it, and moving a system in the list fails
// the rows where it changes places with another handler. Update the row only when the new order is
// intended.
TEST_F(SignalRouting, GameSignalsReachTheirHandlersInListOrder) {
  // Rows are checked independently, so their own order is free, while the order of names within a
  // row is not. A signal missing from the table is not checked at all, so a new one needs its own
  // row. ISignalAwardBadge shows both passes: BadgeSystem alone in an ordinary match, then
  // BadgeSystem followed by TrainingSystem.
  Check({
      {sim::SignalId<ISignalOnAbilityActivated>(), "ISignalOnAbilityActivated", {}},
      {sim::SignalId<ISignalOnAbilityDeactivated>(), "ISignalOnAbilityDeactivated", {}},
      {sim::SignalId<ISignalOnAbilityUpdate>(), "ISignalOnAbilityUpdate", {}},
      {sim::SignalId<ISignalChangeDeployableState>(), "ISignalChangeDeployableState", {}},
      {sim::SignalId<ISignalOnShowEmote>(), "ISignalOnShowEmote", {"TrainingSystem"}},
      {sim::SignalId<ISignalSplatField>(), "ISignalSplatField", {}},
      {sim::SignalId<ISignalSplatFieldExclude>(), "ISignalSplatFieldExclude", {}},
      {sim::SignalId<ISignalSplatFieldCross>(), "ISignalSplatFieldCross", {}},
      {sim::SignalId<ISignalColorCel>(), "ISignalColorCel", {}},
      {sim::SignalId<ISignalColorCelIdx>(), "ISignalColorCelIdx", {}},
      {sim::SignalId<ISignalOnPlayerEntityCreated>(), "ISignalOnPlayerEntityCreated", {}},
      {sim::SignalId<ISignalOnPlayerEntityDestroyed>(),
       "ISignalOnPlayerEntityDestroyed",
       {"BallSignalsSystem"}},
      {sim::SignalId<ISignalOnBallEntitySetup>(), "ISignalOnBallEntitySetup", {}},
      {sim::SignalId<ISignalOnGameStateChanged>(),
       "ISignalOnGameStateChanged",
       {"BadgeSystem", "BallSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalOnPlayerLinkedToCharacter>(),
       "ISignalOnPlayerLinkedToCharacter",
       {"TrainingSystem"}},
      {sim::SignalId<ISignalOnGoal>(),
       "ISignalOnGoal",
       {"GameSystem", "BadgeSystem", "BallSystem", "OnFireSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalChangeGoals>(), "ISignalChangeGoals", {"GoalSystem"}},
      {sim::SignalId<ISignalOnGoalsChanged>(), "ISignalOnGoalsChanged", {"GameSystem"}},
      {sim::SignalId<ISignalSetHealthInternal>(), "ISignalSetHealthInternal", {}},
      {sim::SignalId<ISignalOnHealthChanged>(), "ISignalOnHealthChanged", {}},
      {sim::SignalId<ISignalAddModifier>(), "ISignalAddModifier", {}},
      {sim::SignalId<ISignalRemoveModifier>(), "ISignalRemoveModifier", {}},
      {sim::SignalId<ISignalOnMatchEventActivated>(), "ISignalOnMatchEventActivated", {}},
      {sim::SignalId<ISignalOnMatchEventDeactivated>(), "ISignalOnMatchEventDeactivated", {}},
      {sim::SignalId<ISignalOnMatchEventUpdate>(), "ISignalOnMatchEventUpdate", {}},
      {sim::SignalId<ISignalBecomeOnFire>(), "ISignalBecomeOnFire", {"BadgeSystem"}},
      {sim::SignalId<ISignalAwardBadge>(), "ISignalAwardBadge", {"BadgeSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalOnBadgeAwarded>(), "ISignalOnBadgeAwarded", {"ScoreSystem", "OnFireSystem"}},
      {sim::SignalId<ISignalChangeScore>(), "ISignalChangeScore", {"ScoreSystem"}},
      {sim::SignalId<ISignalChangeScoreboardStat>(), "ISignalChangeScoreboardStat", {"ScoreSystem"}},
      {sim::SignalId<ISignalRespawnEntity>(), "ISignalRespawnEntity", {"SpawnSystem"}},
      {sim::SignalId<ISignalRespawnAllPlayers>(), "ISignalRespawnAllPlayers", {"SpawnSystem"}},
      {sim::SignalId<ISignalRespawnBall>(), "ISignalRespawnBall", {"SpawnSystem"}},
      {sim::SignalId<ISignalOnEntityRespawned>(), "ISignalOnEntityRespawned", {}},
      {sim::SignalId<ISignalAddEntityToTeam>(), "ISignalAddEntityToTeam", {"TeamSystem"}},
      {sim::SignalId<ISignalRemoveEntityFromTeam>(), "ISignalRemoveEntityFromTeam", {"TeamSystem"}},
      {sim::SignalId<ISignalOnEntityAddedToTeam>(), "ISignalOnEntityAddedToTeam", {}},
      {sim::SignalId<ISignalOnEntityRemovedFromTeam>(), "ISignalOnEntityRemovedFromTeam", {}},
      {sim::SignalId<ISignalExhaustedDialogue>(), "ISignalExhaustedDialogue", {"TrainingSystem"}},
      {sim::SignalId<ISignalStepCompleted>(), "ISignalStepCompleted", {"TrainingSystem"}},
      {sim::SignalId<ISignalSubstepCompleted>(), "ISignalSubstepCompleted", {"TrainingSystem"}},
      {sim::SignalId<ISignalOnWaypointStateChanged>(), "ISignalOnWaypointStateChanged", {}},
      {sim::SignalId<ISignalOnWaypointTriggered>(),
       "ISignalOnWaypointTriggered",
       {"WaypointSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalOnBallChangeOwner>(),
       "ISignalOnBallChangeOwner",
       {"BadgeSystem", "BallSignalsSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalOnTacklePlayer>(), "ISignalOnTacklePlayer", {"CharacterSignalsSystem"}},
      {sim::SignalId<ISignalGotTackledResponse>(),
       "ISignalGotTackledResponse",
       {"BadgeSystem", "CharacterSignalsSystem"}},
      {sim::SignalId<ISignalDidTackleResponse>(), "ISignalDidTackleResponse", {"CharacterSignalsSystem"}},
      {sim::SignalId<ISignalCharacterGotTackled>(),
       "ISignalCharacterGotTackled",
       {"OnFireSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalOnGoombaStompPlayer>(), "ISignalOnGoombaStompPlayer", {"CharacterSignalsSystem"}},
      {sim::SignalId<ISignalDidStompResponse>(),
       "ISignalDidStompResponse",
       {"BadgeSystem", "CharacterSignalsSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalGotStompedResponse>(),
       "ISignalGotStompedResponse",
       {"CharacterSignalsSystem", "OnFireSystem"}},
      {sim::SignalId<ISignalOnKick>(), "ISignalOnKick", {}},
      {sim::SignalId<ISignalChargeKick>(), "ISignalChargeKick", {"KickSignalsSystem"}},
      {sim::SignalId<ISignalSetKickDirection>(), "ISignalSetKickDirection", {"KickSignalsSystem"}},
      {sim::SignalId<ISignalDoKick>(), "ISignalDoKick", {"KickSignalsSystem", "TrainingSystem"}},
      {sim::SignalId<ISignalDoKickFromCharacter>(), "ISignalDoKickFromCharacter", {"KickSignalsSystem"}},
      {sim::SignalId<ISignalDoKickFromBall>(), "ISignalDoKickFromBall", {"KickSignalsSystem"}},
      {sim::SignalId<ISignalKnockbackPlayer>(),
       "ISignalKnockbackPlayer",
       {"BadgeSystem", "CharacterSignalsSystem", "OnFireSystem"}},
      {sim::SignalId<ISignalBallEnterState>(), "ISignalBallEnterState", {"BallSignalsSystem"}},
      {sim::SignalId<ISignalSwitchCharacterState>(), "ISignalSwitchCharacterState", {"CharacterSystem"}},
      {sim::SignalId<ISignalOnCharacterStateChanged>(), "ISignalOnCharacterStateChanged", {"TrainingSystem"}},
  });
}

// Covers the signals declared by the engine, using the same two passes. The component signals are
// templates, so each component type is looked up as a signal of its own: a handler for Game being
// added says nothing about Ball being added, which has a separate and empty row.
TEST_F(SignalRouting, EngineSignalsReachTheSystemsThatOwnThem) {
  using sim::ISignalOnComponentAdded;
  using sim::ISignalOnComponentRemoved;
  using sim::SignalId;
  // The WaypointManager and Training rows name only tutorial systems, so their ordinary lists are
  // empty: adding or removing those components reaches no system until the tutorial systems are
  // enabled. The labels are free text here, so a failure reads as "Training added in an ordinary
  // match".
  Check({
      {SignalId<sim::ISignalOnTriggerEnter2D>(),
       "trigger enter",
       {"GoalSystem", "CharacterSignalsSystem", "BackboardSystem"}},
      {SignalId<sim::ISignalOnTriggerExit2D>(), "trigger exit", {"CharacterSignalsSystem"}},
      {SignalId<sim::ISignalOnTriggerStay2D>(), "trigger stay", {}},
      {SignalId<sim::ISignalOnCollisionEnter2D>(), "collision enter", {}},
      {SignalId<sim::ISignalOnPlayerConnected>(), "player connected", {"GameSystem"}},
      {SignalId<sim::ISignalOnPlayerDisconnected>(), "player disconnected", {"GameSystem"}},
      {SignalId<sim::ISignalOnPlayerDataSet>(), "player data set", {"GameSystem"}},
      {SignalId<ISignalOnComponentAdded<Game>>(), "Game added", {"GameSystem"}},
      {SignalId<ISignalOnComponentRemoved<Game>>(), "Game removed", {"GameSystem"}},
      {SignalId<ISignalOnComponentAdded<TeamManager>>(), "TeamManager added", {"TeamSystem"}},
      {SignalId<ISignalOnComponentRemoved<TeamManager>>(), "TeamManager removed", {"TeamSystem"}},
      {SignalId<ISignalOnComponentAdded<Character>>(), "Character added", {"CharacterSystem"}},
      {SignalId<ISignalOnComponentRemoved<Character>>(), "Character removed", {"CharacterSystem"}},
      {SignalId<ISignalOnComponentAdded<WaypointManager>>(), "WaypointManager added", {"WaypointSystem"}},
      {SignalId<ISignalOnComponentRemoved<WaypointManager>>(), "WaypointManager removed", {"WaypointSystem"}},
      {SignalId<ISignalOnComponentAdded<Training>>(), "Training added", {"TrainingSystem"}},
      {SignalId<ISignalOnComponentRemoved<Training>>(), "Training removed", {"TrainingSystem"}},
      {SignalId<ISignalOnComponentAdded<Modifiers>>(), "Modifiers added", {}},
      {SignalId<ISignalOnComponentAdded<Ball>>(), "Ball added", {}},
  });
}

}  // namespace
}  // namespace ts
