/*
 * Gives the bots' selectors their content names and holds the arithmetic that bot nodes share. A
 * constant table pairs names with numbers for each selector enumeration, and the EnumNames
 * overload for that type returns a view of it. Compare works on its arguments alone. The field
 * functions keep no state and take the pitch and the side's attack direction from the AIContext
 * they are given.
 */
#include "simulation/bots/selectors.h"

#include "simulation/character/ai_context.h"

namespace ts {
namespace {

// The numbers here must equal the enumerators in the header; nothing in the code ties the two
// together.
constexpr sim::EnumName kComparisons[] = {
    {"UnequalTo", 0}, {"EqualTo", 1},  {"LessThan", 2}, {"LessThanOrEqualTo", 3},
    {"MoreThan", 4},  {"MoreThanOrEqualTo", 5},
};
constexpr sim::EnumName kTeamMates[] = {{"Self", 0}, {"A", 1}, {"B", 2}};
constexpr sim::EnumName kTeamComparisons[] = {{"Neither", 0}, {"Friendly", 1}, {"Enemy", 2}, {"Both", 3}};
constexpr sim::EnumName kTeamEntityMasks[] = {{"Everyone", 0}, {"Friendly", 1}, {"Enemy", 2}};
constexpr sim::EnumName kDistanceQueries[] = {{"Closest", 0}, {"Farthest", 1}, {"Average", 2}};
constexpr sim::EnumName kInputActions[] = {{"Dash", 0}, {"Tackle", 1}, {"Kick", 2}};
constexpr sim::EnumName kInputDirections[] = {{"MoveDirection", 0}, {"KickDirection", 1}};

}  // namespace

// The argument only picks the overload by its type; its value is unused.
std::span<const sim::EnumName> EnumNames(EValueComparison) { return kComparisons; }
std::span<const sim::EnumName> EnumNames(ETeamMate) { return kTeamMates; }
std::span<const sim::EnumName> EnumNames(ETeamComparison) { return kTeamComparisons; }
std::span<const sim::EnumName> EnumNames(ETeamEntityMask) { return kTeamEntityMasks; }
std::span<const sim::EnumName> EnumNames(EDistanceQuery) { return kDistanceQueries; }
std::span<const sim::EnumName> EnumNames(EBotInputActions) { return kInputActions; }
std::span<const sim::EnumName> EnumNames(EBotInputDirections) { return kInputDirections; }

bool Compare(sim::FP measured, EValueComparison comparison, sim::FP reference) {
  switch (comparison) {
    case EValueComparison::UnequalTo: return measured != reference;
    case EValueComparison::EqualTo: return measured == reference;
    case EValueComparison::LessThan: return measured < reference;
    case EValueComparison::LessThanOrEqualTo: return measured <= reference;
    case EValueComparison::MoreThan: return measured > reference;
    case EValueComparison::MoreThanOrEqualTo: return measured >= reference;
  }
  return false;
}

sim::FP TacticalPosition(const AIContext& context, sim::FP x) {
  // For team 1 at x = 20, centre 0 and GoalPointX 40: -1 x 20 / 40 = -0.5. GoalPointX must not be
  // zero.
  return context.AttackDirection * (x - context.FieldCentre.x) / context.GoalPointX;
}

sim::FPVector2 GoalPoint(const AIContext& context, sim::FP side, sim::FP y) {
  // Only x is mirrored by side and team; y is added unchanged for both.
  return {context.FieldCentre.x + context.GoalPointX * side * context.AttackDirection, context.FieldCentre.y + y};
}

sim::FP ClampToField(const AIContext& context, sim::FP x, sim::FP limit) {
  // A limit of 50 with GoalPointX 40 gives a reach of 40.
  const sim::FP reach = sim::fp::Min(limit, context.GoalPointX);
  return sim::fp::Clamp(x, context.FieldCentre.x - reach, context.FieldCentre.x + reach);
}

}  // namespace ts
