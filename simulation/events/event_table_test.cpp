// The event classes as listeners and the ledger see them: ids, names, flags,
// parents, fields, and the hashes that key non-synced events.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/sim/frame.h"
#include "simulation/state/component_setup.h"
#include "simulation/events/events.h"

namespace ts {
namespace {

// Gives a field's kind as the word used in the rows below. The switch has no default label, so a
// compiler that checks switches can point out a kind added to the enumeration but not here.
std::string KindText(const EventFieldInfo& f) {
  switch (f.kind) {
    case EventFieldKind::Frame:
      return "frame";
    case EventFieldKind::Entity:
      return "entity";
    case EventFieldKind::Player:
      return "player";
    case EventFieldKind::Int:
      return "int";
    case EventFieldKind::Bool:
      return "bool";
    case EventFieldKind::Fixed:
      return "fixed";
    case EventFieldKind::Vector2:
      return "vector2";
    case EventFieldKind::Vector3:
      return "vector3";
    case EventFieldKind::Text16:
      return "text16";
    case EventFieldKind::Asset:
      return "asset";
    // The kind alone would not tell one enumeration or record from another, so these two give the
    // type's own name. A field changed from EBallState to EGameState therefore fails its row.
    case EventFieldKind::Enum:
    case EventFieldKind::Record:
      return f.typeName;
  }
  // Reached only for a value that matches no enumerator; no row contains a question mark, so it
  // shows up as a mismatch.
  return "?";
}

// Joins a class's fields as name:kind in table order, with one space between them, so that names,
// kinds, order and count are all compared as one string. Id 23 gives "frame:frame", and a class
// without fields would give an empty string.
std::string FieldsText(const EventType& t) {
  std::string out;
  for (const EventFieldInfo& f : t.fields) {
    if (!out.empty()) out += ' ';
    out += std::string(f.name) + ':' + KindText(f);
  }
  return out;
}

// What one event class must look like, written out by hand so that a change to a class declaration
// does not change the expectation with it. A new or altered class needs its row edited here too.
struct Row {
  int32_t id;
  const char* name;
  int flag;  // 7 synced, 6 not, 0 abstract
  // The direct parent only, -1 for a class right under EventBase. Id 38 has 37 here, not 12.
  int32_t parent;
  const char* fields;  // inherited first
};

// Flag 7 for EventOnMatchRestart, the sender of EventKickPlayer, and the
// player record carried as a copy are this game's choices.
constexpr Row kRows[] = {
    {0, "EventOnAbilityActivated", 7, 12, "frame:frame ability:Ability"},
    {1, "EventOnAbilityDeactivated", 7, 12, "frame:frame ability:Ability"},
    {2, "EventOnAbilityUpdate", 6, 12, "frame:frame ability:Ability inputDirection:vector2"},
    {3, "EventOnAbilityListen", 6, 12, "frame:frame ability:Ability"},
    {4, "EventOnDeployableStateChanged", 7, 12,
     "frame:frame entity:entity oldState:EDeployableState newState:EDeployableState"},
    {5, "EventOnDeployableTriggered", 6, 12, "frame:frame entity:entity"},
    {6, "EventOnFireStatusChanged", 7, 12, "frame:frame entity:entity active:bool"},
    {7, "EventOnFireStatusChangedLocal", 7, 12, "frame:frame entity:entity active:bool"},
    {8, "EventOnFireStatusChangedVisitor", 7, 12, "frame:frame entity:entity active:bool"},
    {9, "EventOnTempScoreChanged", 7, 12, "frame:frame tempScoreIndex:int tempNewScore:int"},
    {10, "EventShowEmote", 6, -1, "entity:entity emoteIndex:int team:int"},
    {11, "EventOnFieldRefresh", 7, 12, "frame:frame field_entity:entity"},
    {12, "EventFrameEvent", 0, -1, "frame:frame"},
    {13, "EventOnGameStateChanged", 7, 12, "frame:frame oldState:EGameState newState:EGameState"},
    {14, "EventOnPlayerDataSet", 7, 12, "frame:frame player:player playerData:RuntimePlayerCopy"},
    {15, "EventOnPlayerLinkedToCharacter", 7, 12, "frame:frame playerEntity:entity player:player"},
    {16, "EventOnPlayerUnlinkedFromCharacter", 7, 12, "frame:frame playerEntity:entity player:player"},
    {17, "EventFailedToLinkCharacter", 7, 12, "frame:frame player:player"},
    {18, "EventOnBallEntitySetup", 7, 12, "frame:frame ballEntity:entity"},
    {19, "EventWarnPlayerAFK", 7, 12, "frame:frame playerEntity:entity player:player"},
    {20, "EventDisconnectPlayerAFK", 7, 12, "frame:frame playerEntity:entity player:player"},
    {21, "EventUpdateRoomPropertiesJoinable", 7, -1, "joinable:bool"},
    {22, "EventUpdatePlayerPropertiesTeam", 7, -1, "player:player team:int"},
    {23, "EventOnMatchRestart", 7, 12, "frame:frame"},
    {24, "EventOnGameInitialized", 6, 12, "frame:frame game:Game"},
    {25, "EventOnMatchTimerLeft", 7, 12, "frame:frame time:int clock:EGameClockState"},
    {26, "EventOnPlayerLateJoin", 7, 12, "frame:frame playerEntity:entity player:player delay:fixed"},
    {27, "EventOnPlayerReady", 7, 12, "frame:frame playerEntity:entity player:player"},
    {28, "EventOnTeamRequestProcessed", 7, 12, "frame:frame player:player team:int joined:bool"},
    {29, "EventOnSetTeamNameProcessed", 7, 12, "frame:frame team:int teamName:text16"},
    {30, "EventKickPlayer", 7, 12, "frame:frame player:player sender:player"},
    {31, "EventOnLastChanceTimerChanged", 7, -1, "normalizedTime:fixed"},
    {32, "EventOnGoal", 7, 12, "frame:frame goalEntity:entity ballEntity:entity scorerEntity:entity"},
    {33, "EventOnGoalsChanged", 7, -1, "teamIndex:int newGoals:int"},
    {34, "EventOnHealthChanged", 7, 12, "frame:frame entity:entity oldHealth:fixed newHealth:fixed"},
    {35, "EventOnBallKicked", 7, -1, "pos:vector2 force:fixed"},
    {36, "EventOnKickStrengthChanged", 6, 12,
     "frame:frame entity:entity oldKickStrength:fixed newKickStrength:fixed"},
    {37, "EventModifierEvent", 0, 12,
     "frame:frame entity:entity modifier:EModifier source:EModifierSource sourceData:ModifierSource"},
    {38, "EventOnModifierAdded", 6, 37,
     "frame:frame entity:entity modifier:EModifier source:EModifierSource sourceData:ModifierSource"},
    {39, "EventOnModifierUpdated", 6, 37,
     "frame:frame entity:entity modifier:EModifier source:EModifierSource sourceData:ModifierSource"},
    {40, "EventOnModifierRemoved", 6, 37,
     "frame:frame entity:entity modifier:EModifier source:EModifierSource sourceData:ModifierSource"},
    {41, "EventOnMatchEventActivated", 7, 12, "frame:frame matchEvent:MatchEvent"},
    {42, "EventOnMatchEventDeactivated", 7, 12, "frame:frame matchEvent:MatchEvent"},
    {43, "EventOnMatchEventUpdate", 6, 12, "frame:frame matchEvent:MatchEvent"},
    {44, "EventOnFireChargeAmountChanged", 7, -1, "entity:entity chargeAmount:fixed"},
    {45, "EventOnBadgeEarned", 7, 12, "frame:frame entity:entity badge:EBadges"},
    {46, "EventOnBadgeEarnedLocal", 7, 12, "frame:frame localPlayer:player badge:EBadges"},
    {47, "EventOnScoreChanged", 7, -1, "entity:entity oldScore:int newScore:int"},
    {48, "EventOnScoreboardStatChanged", 7, -1,
     "entity:entity stat:EScoreboardStats oldCount:int newCount:int"},
    {49, "EventOnEntityRespawned", 6, -1,
     "respawnedEntity:entity spawnPointPosition:vector2 spawnPointHeight:fixed spawnPointRotation:fixed"},
    {50, "EventOnEntityAddedToTeam", 7, 12, "frame:frame entity:entity team:int"},
    {51, "EventOnEntityRemovedFromTeam", 7, 12, "frame:frame entity:entity team:int"},
    {52, "EventTrainingStarted", 7, 12, "frame:frame trainingMode:asset"},
    {53, "EventTrainingCompleted", 7, 12, "frame:frame"},
    {54, "EventStepCompleted", 7, 12, "frame:frame trainingStep:TrainingStep"},
    {55, "EventHideUI", 7, 12, "frame:frame hide:bool elementToHide:EUIToHide"},
    {56, "EventSubstepCompleted", 7, 12, "frame:frame trainingStep:TrainingStep"},
    {57, "EventStepStarted", 7, 12, "frame:frame trainingStep:TrainingStep"},
    {58, "EventOnWaypointStateChanged", 7, -1,
     "waypointEntity:entity oldState:EWaypointState newState:EWaypointState"},
    {59, "EventOnWaypointTriggered", 7, -1, "waypointEntity:entity triggeringEntity:entity"},
    {60, "EventOnWaypointSpawned", 7, 12, "frame:frame waypoint:entity"},
    {61, "EventBallBounced", 6, 12,
     "frame:frame ballEntity:entity bounceNormal:vector3 impactForce:fixed hitGoalPost:bool "
     "bouncePos:vector2"},
    {62, "EventOnBallStateChanged", 7, 12,
     "frame:frame entity:entity oldState:EBallState newState:EBallState"},
    {63, "EventOnBallOwnerChanged", 7, 12,
     "frame:frame ballEntity:entity oldOwnerEntity:entity newOwnerEntity:entity"},
    {64, "EventOnBallModelIndexChanged", 7, -1, "ballEntity:entity modelIndex:int"},
    {65, "EventOnCharacterStateChanged", 7, 12,
     "frame:frame entity:entity oldState:ECharacterState newState:ECharacterState"},
    {66, "EventOnTargetChanged", 6, -1, "frame:frame entity:entity targetEntity:entity"},
    {67, "EventCharacterLanded", 6, 12, "frame:frame entity:entity"},
    {68, "EventCharacterLandedSynced", 7, 12, "frame:frame entity:entity"},
    {69, "EventDodgeBufferActivated", 7, 12, "frame:frame entity:entity"},
    {70, "EventCharacterStomp", 6, 12, "frame:frame entity:entity"},
    {71, "EventCharacterStomped", 6, 12, "frame:frame entity:entity"},
    {72, "EventCharacterJumped", 6, 12, "frame:frame entity:entity"},
    {73, "EventCharacterStartFalling", 6, 12, "frame:frame entity:entity"},
    {74, "EventCharacterDidKick", 6, 12, "frame:frame entity:entity perfectKick:bool aerialKick:bool"},
    {75, "EventOnEnterGoalArea", 6, 12, "frame:frame entity:entity"},
    {76, "EventOnExitGoalArea", 6, 12, "frame:frame entity:entity"},
    {77, "EventCharacterSteal", 7, 12, "frame:frame entity:entity"},
    {78, "EventCharacterDodge", 6, 12, "frame:frame entity:entity"},
    {79, "EventStaminaDepleted", 6, 12, "frame:frame entity:entity"},
    {80, "EventStaminaRefilled", 6, 12, "frame:frame entity:entity wasExhausted:bool"},
    {81, "EventCharacterGotTackled", 7, 12, "frame:frame entity:entity withBall:bool"},
    {82, "EventCharacterDidTackle", 7, 12, "frame:frame entitySelf:entity entityOther:entity"},
    {83, "EventTrySprintWithoutStamina", 6, 12, "frame:frame entity:entity"},
    {84, "EventOnCharacterInstantiated", 6, 12, "frame:frame entity:entity player:player"},
};

// Holds each row against the table and against the platform's info for the same class, then checks
// totals over all rows. A new class changes the row count, one of the two counts of concrete and
// abstract classes and, if concrete, the totals by flag and by parent.
TEST(EventTable, EveryIdHasItsNameFlagParentAndFields) {
  // Asserted before the loop because GetEventType throws for an id outside the table, and because
  // a class without a row would otherwise go unnoticed.
  ASSERT_EQ(std::size(kRows), static_cast<size_t>(kEventTypeCount));
  int concrete = 0, abstract = 0, synced = 0, notSynced = 0, plain = 0, frame = 0, modifier = 0;
  for (const Row& row : kRows) {
    // Adds the class name to each failure message in this pass, since the expectations themselves
    // show just the differing values.
    SCOPED_TRACE(row.name);
    const EventType& t = GetEventType(row.id);
    EXPECT_EQ(t.id, row.id);
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(t.name, row.name);
    EXPECT_EQ(t.flags, row.flag);
    EXPECT_EQ(t.parentId, row.parent);
    EXPECT_EQ(GetParentEventID(row.id), row.parent);
    EXPECT_EQ(FieldsText(t), row.fields);
    // The platform's view of the class agrees: its chain runs from the root
    // down to the class, through the parent.
    ASSERT_NE(t.info, nullptr);
    EXPECT_EQ(t.info->id, row.id);
    EXPECT_EQ(t.info->flags, row.flag);
    EXPECT_EQ(t.info->chain[t.info->chainLength - 1], row.id);
    // The entry before the last is the parent: for id 38 the chain must end in 37, 38. The length
    // test keeps the index from dropping below zero when the chain holds a single class, where -1
    // stands for no parent.
    EXPECT_EQ(t.info->chainLength > 1 ? t.info->chain[t.info->chainLength - 2] : -1, row.parent);
    // Abstract classes leave the loop here and take no part in the later totals. Otherwise id 12,
    // with parent -1, would count as plain, and id 37, with parent 12, as a frame event.
    if (t.IsAbstract()) {
      ++abstract;
      continue;
    }
    // Each concrete class is counted once by flag and once by parent. The conditional expressions
    // yield the counter itself, so the increment after the parentheses changes the chosen
    // variable.
    ++concrete;
    (t.IsSynced() ? synced : notSynced)++;
    (row.parent == -1 ? plain : row.parent == 12 ? frame : modifier)++;
  }
  // The totals must agree with each other: 83 concrete and 2 abstract make the 85 ids, and both 57
  // + 26 and 14 + 66 + 3 come to 83.
  EXPECT_EQ(concrete, 83);
  EXPECT_EQ(abstract, 2);
  EXPECT_EQ(synced, 57);
  EXPECT_EQ(notSynced, 26);
  // Plain goes by the parent, not by the fields: id 66 lists a frame of its own but has parent -1,
  // so it is counted here and not among the 66 below.
  EXPECT_EQ(plain, 14);
  EXPECT_EQ(frame, 66);
  EXPECT_EQ(modifier, 3);
}

// Climbs the longest parent line in the rows, 38 to 37 to 12 to -1, then tries ids outside the
// table. The two lookups differ there: the parent lookup answers -1, while the class lookup has no
// entry to refer to and throws.
TEST(EventTable, ParentsEndAtMinusOneAndUnknownIdsFailOnlyForTheClass) {
  EXPECT_EQ(GetParentEventID(38), 37);
  EXPECT_EQ(GetParentEventID(37), 12);
  EXPECT_EQ(GetParentEventID(12), -1);
  // 85 is the first id past the end, and -1 is what a root class reports as its parent, so asking
  // once more after the root must still give -1. The extremes test both ends of the range check.
  for (int32_t id : {85, -1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(GetParentEventID(id), -1);
    try {
      GetEventType(id);
      // Reached only if the call returns. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("eventID"), std::string::npos) << e.what();
    }
  }
}

// A frame of the match's layout at a given tick.
std::unique_ptr<sim::Frame> FrameAt(int32_t tick) {
  // The caller owns the frame while events keep only a raw pointer to it, so the returned pointer
  // must be held in a variable until the hash or key has been computed.
  auto f = std::make_unique<sim::Frame>(MatchFrameLayout());
  f->Globals().tick = tick;
  return f;
}

// Pins the starting prime for ids spread over the table, from the first to the last. Id 0 takes
// the 12th prime, 37, and id 84 the 96th, 503. A changed offset in StartPrime would alter the hash
// of every event class.
TEST(EventHash, StartsFromThePrimeOfTheId) {
  const struct {
    int32_t id;
    int32_t prime;
  } cases[] = {{0, 37}, {1, 41}, {2, 43}, {12, 89}, {21, 137}, {23, 149}, {37, 227}, {84, 503}};
  for (const auto& c : cases) EXPECT_EQ(event_hash::StartPrime(c.id), static_cast<uint32_t>(c.prime)) << c.id;
  // A class without fields of its own but the frame: the prime, then the tick.
  const auto f = FrameAt(0);
  EventTrainingCompleted e{};
  e.frame = f.get();
  // Id 53 starts from 313 and the frame's tick is 0, so the result is 313 * 31 + 0 = 9703. A frame
  // at tick 0 is still folded as a field, which is where the factor 31 comes from.
  EXPECT_EQ(e.GetHashCode(), static_cast<int32_t>(event_hash::StartPrime(53) * 31));
}

// Checks whole event hashes against numbers worked out by hand, for an event without a frame, one
// with only a frame, and one whose entity gives a value above the signed range.
TEST(EventHash, KnownValues) {
  EventUpdateRoomPropertiesJoinable joinable{};
  joinable.joinable = true;
  // 137 * 31 = 4247 for id 21, plus 1 for true. Below, the same object gives 4247 once the field
  // is false, so the hash follows the current field values.
  EXPECT_EQ(joinable.GetHashCode(), 4248);
  joinable.joinable = false;
  EXPECT_EQ(joinable.GetHashCode(), 137 * 31);

  for (int32_t tick : {1, 77, 100000}) {
    const auto f = FrameAt(tick);
    EventOnMatchRestart restart{};
    // Only the frame pointer is set, not the event's own tick, so the tick in the expected value
    // must come from the frame. Tick 77 gives 4619 + 77 = 4696.
    restart.frame = f.get();
    EXPECT_EQ(restart.GetHashCode(), 149 * 31 + tick);
  }

  // index x 59209 + version overflows 32 bits and wraps.
  const sim::EntityRef big{40000, 50000};
  // 40000 * 59209 + 50000 = 2368410000, which is above the largest int32_t, 2147483647. Read as
  // signed it is 2368410000 - 4294967296 = -1926557296.
  EXPECT_EQ(static_cast<int32_t>(event_hash::Of(big)), -1926557296);
  const auto f = FrameAt(3);
  EventCharacterJumped jumped{};
  jumped.frame = f.get();
  jumped.entity = big;
  // The inherited frame is folded before the entity. With prime 433 for id 72 this is (433 * 31 +
  // 3) * 31 + 2368410000 = 2368826206. The sum is kept unsigned and cast only for the comparison,
  // as signed overflow would be undefined.
  const uint32_t expected =
      (static_cast<uint32_t>(event_hash::StartPrime(72)) * 31u + 3u) * 31u + 2368410000u;
  EXPECT_EQ(jumped.GetHashCode(), static_cast<int32_t>(expected));
}

// Checks the hash of each value type alone, without an event's prime, so that a failure points to
// one overload of Of.
TEST(EventHash, ValueTypesFoldAsDeclared) {
  using event_hash::Of;
  EXPECT_EQ(Of(sim::FP::FromRaw(0x0000000500000003)), 6u);  // the high half folds into the low
  EXPECT_EQ(Of(sim::FP::FromRaw(-1)), 0u);                  // the shift keeps the sign
  // The low half is 0 and the high half 0x80000000, so their exclusive or leaves just the top bit
  // of the result.
  EXPECT_EQ(Of(sim::FP::FromRaw(INT64_MIN)), 0x80000000u);
  // The low half, 1, meets a high half of all ones, which flips every bit and gives 0xFFFFFFFE.
  EXPECT_EQ(Of(sim::AssetRef{0xFFFFFFFF00000001ull}), 0xFFFFFFFEu);
  EXPECT_EQ(Of(sim::FPVector2{sim::FP::FromRaw(1), sim::FP::FromRaw(2)}), 33u);
  EXPECT_EQ(Of(sim::FPVector3{sim::FP::FromRaw(1), sim::FP::FromRaw(2), sim::FP::FromRaw(3)}),
            33u * 31u + 3u);
  // The byte count 2 comes first, then the bytes 97 and 98: 2 * 31 + 97 = 159, and 159 * 31 + 98 =
  // 5027.
  EXPECT_EQ(Of(TeamName::From("ab")), (2u * 31u + 'a') * 31u + 'b');
  EXPECT_EQ(Of(Bool32(true)), 1u);
  // An enumerator hashes to its number, so renumbering EBadges would change the hash of events
  // that carry one.
  EXPECT_EQ(Of(EBadges::OnFire), 15u);
  // Records fold their field hash; one field changed changes the hash.
  TrainingStep a{}, b{};
  // The two records are equal until this line, so the difference in hash can come only from this
  // field.
  b.nbSubsteps = 1;
  EXPECT_NE(Of(a), Of(b));
}

// Two simulations of one tick must give an event the same key even though they work on different
// frame objects; otherwise a predicted event could not be matched with its verified one.
TEST(EventHash, KeysFollowTheTickNotTheFrameObject) {
  const auto first = FrameAt(9), second = FrameAt(9), later = FrameAt(10);
  auto jumpedOn = [](const sim::Frame& f) {
    EventCharacterJumped e{};
    // The tick is set as well as the frame because the key carries a tick of its own beside the
    // hash, as it does when the dispatcher fills it in for a delivered event.
    e.tick = f.Tick();
    e.frame = &f;
    e.entity = {4, 2};
    return sim::KeyOf(e);
  };
  EXPECT_EQ(jumpedOn(*first), jumpedOn(*second));
  // The hash is compared by itself because the keys already differ in their tick. Moving from tick
  // 9 to 10 adds 31 to the hash, as the frame is folded one step before the entity: 653230 becomes
  // 653261.
  EXPECT_NE(jumpedOn(*first).hash, jumpedOn(*later).hash);
  EXPECT_NE(jumpedOn(*first), jumpedOn(*later));
}

}  // namespace
}  // namespace ts
