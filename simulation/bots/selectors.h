// The selectors that the bots' decisions and functions share, and the two
// measures many of them read: the comparison of a measured value with a
// reference, and the tactical position along the attack of the bot's side.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sim/asset_fields.h"
#include "platform/sim/fp.h"

namespace ts {

struct AIContext;

enum class EValueComparison : int32_t {
  UnequalTo = 0,
  EqualTo = 1,
  LessThan = 2,
  LessThanOrEqualTo = 3,
  MoreThan = 4,
  MoreThanOrEqualTo = 5,
};

// Self, PositionMateA, PositionMateB.
enum class ETeamMate : int32_t { Self = 0, A = 1, B = 2 };

// Who holds (or last held) the ball, seen from the bot's side.
enum class ETeamComparison : int32_t { Neither = 0, Friendly = 1, Enemy = 2, Both = 3 };

enum class ETeamEntityMask : int32_t { Everyone = 0, Friendly = 1, Enemy = 2 };

enum class EDistanceQuery : int32_t { Closest = 0, Farthest = 1, Average = 2 };

// The bot's buttons and directions that SetInputAction and SetInputDirection write.
enum class EBotInputActions : int32_t { Dash = 0, Tackle = 1, Kick = 2 };
enum class EBotInputDirections : int32_t { MoveDirection = 0, KickDirection = 1 };

std::span<const sim::EnumName> EnumNames(EValueComparison);
std::span<const sim::EnumName> EnumNames(ETeamMate);
std::span<const sim::EnumName> EnumNames(ETeamComparison);
std::span<const sim::EnumName> EnumNames(ETeamEntityMask);
std::span<const sim::EnumName> EnumNames(EDistanceQuery);
std::span<const sim::EnumName> EnumNames(EBotInputActions);
std::span<const sim::EnumName> EnumNames(EBotInputDirections);

// The measured value (left) against the reference (right): for LessThan,
// true when measured < reference. A selector outside the enumeration, which
// only code can build (content is checked when it loads), gives false.
bool Compare(sim::FP measured, EValueComparison comparison, sim::FP reference);

// The goal point the bot's side attacks (side +1) or defends (side -1), at
// `y` along the goal line: AIContext.GoalPointX along x from the map's
// field centre.
sim::FPVector2 GoalPoint(const AIContext& context, sim::FP side, sim::FP y = {});
// x kept within `limit` of the field centre, and never past the goal points.
sim::FP ClampToField(const AIContext& context, sim::FP x, sim::FP limit);

// Where x lies along the attack of the bot's side: AttackDirection x (x -
// centre x) / GoalPointX, so 0 at the centre line, +1 at the enemy goal
// point the bots aim at and -1 at their own (x = -40, 0 and 40 on the pitch).
sim::FP TacticalPosition(const AIContext& context, sim::FP x);

}  // namespace ts
