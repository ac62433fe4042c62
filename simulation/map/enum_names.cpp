/*
 * Pairs each name that content may write with its number, one table per enumeration. A caller
 * passes a value of the enumeration to EnumNames; overload resolution picks the table by type
 * alone, and the result is a span over it. The numbers are written out by hand and nothing here
 * ties them to the enumerations, so a renumbered enumerator needs its row changed too.
 */
#include "simulation/map/enum_names.h"

namespace ts {
namespace {

constexpr sim::EnumName kGameStates[] = {
    {"None", 0},         {"MatchWarmup", 1},   {"MatchStarting", 2}, {"RoundStarting", 3}, {"RoundRunning", 4},
    {"RoundOvertime", 5}, {"RoundEnding", 6}, {"RoundFinished", 7}, {"MatchEnding", 8},   {"MatchFinished", 9},
};
constexpr sim::EnumName kClockStates[] = {
    {"Running", 0}, {"TimeUp", 1}, {"Overtime", 2}, {"LastBall", 3}, {"LastChance", 4},
};
constexpr sim::EnumName kSpawnPointTypes[] = {{"Character", 0}, {"Ball", 1}};
constexpr sim::EnumName kCharacterStates[] = {
    {"Idle", 0},      {"SeekBall", 1}, {"TackleBall", 2},  {"HoldBall", 3},  {"Tackled", 4}, {"Kicking", 5},
    {"Dodging", 6},   {"Sprinting", 7}, {"Knockbacked", 8}, {"Exhausted", 9}, {"Dead", 10},
};
// Names need to be unique only within one table: "Inactive" is 3 for a ball but 0 for a waypoint,
// so a name means nothing without its enumeration.
constexpr sim::EnumName kBallStates[] = {{"Idle", 0}, {"Held", 1}, {"Kick", 2}, {"Inactive", 3}};
constexpr sim::EnumName kWaypointStates[] = {{"Inactive", 0}, {"Active", 1}};
// "CharacterTackle" (2) and "CharacterTackled" (3) differ by one letter, so a slip between them
// still names a valid goal.
constexpr sim::EnumName kTrainingGoals[] = {
    {"DialogueOnly", 0},       {"PathCompleted", 1},        {"CharacterTackle", 2},
    {"CharacterTackled", 3},   {"CharacterStoleBall", 4},   {"CharacterTapPass", 5},
    {"CharacterKick", 6},      {"CharacterPerfectKick", 7}, {"CharacterKnockbackWithBall", 8},
    {"CharacterLob", 9},       {"CharacterDodge", 10},      {"CharacterJump", 11},
    {"CharacterStomp", 12},    {"Emote", 13},
};
constexpr sim::EnumName kDeployableStates[] = {
    {"Initializing", 0}, {"Deploying", 1}, {"Active", 2}, {"Inactive", 3}, {"Destroying", 4}, {"Destroyed", 5},
};
constexpr sim::EnumName kPersonalities[] = {
    {"Accuracy", 0},  {"Aggression", 1}, {"Chaotic", 2},    {"Inertia", 3},
    {"Intensity", 4}, {"Protective", 5}, {"Reactivity", 6}, {"Teamsense", 7},
};
constexpr sim::EnumName kModifiers[] = {
    {"MovementSpeed", 0}, {"JumpVelocity", 1}, {"StaminaRegen", 2}, {"BeachBall", 3},
};
constexpr sim::EnumName kModifierSources[] = {
    {"Banana", 0}, {"OnFireEffect", 1},   {"Adrenaline", 2},    {"JumpPad", 3},       {"Frost", 4},
    {"BeachBallEvent", 5}, {"SpeedEvent", 6}, {"PositiveColor", 7}, {"NegativeColor", 8},
};
constexpr sim::EnumName kStackBehaviours[] = {{"Multiplicative", 0}, {"Additive", 1}};
// Unlike the other tables, this one starts at 1 and has no name for 0.
constexpr sim::EnumName kInputButtons[] = {{"Dash", 1}, {"Kick", 2}};

}  // namespace

// The parameter is unnamed because its value is never read. The tables are constants at namespace
// scope, so the returned span stays valid for the whole run.
std::span<const sim::EnumName> EnumNames(EGameState) { return kGameStates; }
std::span<const sim::EnumName> EnumNames(EGameClockState) { return kClockStates; }
std::span<const sim::EnumName> EnumNames(ESpawnPointType) { return kSpawnPointTypes; }
std::span<const sim::EnumName> EnumNames(ECharacterState) { return kCharacterStates; }
std::span<const sim::EnumName> EnumNames(EBallState) { return kBallStates; }
std::span<const sim::EnumName> EnumNames(EWaypointState) { return kWaypointStates; }
std::span<const sim::EnumName> EnumNames(ETrainingGoals) { return kTrainingGoals; }
std::span<const sim::EnumName> EnumNames(EDeployableState) { return kDeployableStates; }
std::span<const sim::EnumName> EnumNames(EPersonalityID) { return kPersonalities; }
std::span<const sim::EnumName> EnumNames(EModifier) { return kModifiers; }
std::span<const sim::EnumName> EnumNames(EModifierSource) { return kModifierSources; }
std::span<const sim::EnumName> EnumNames(EModifierStackBehaviour) { return kStackBehaviours; }
std::span<const sim::EnumName> EnumNames(InputButtons) { return kInputButtons; }

}  // namespace ts
