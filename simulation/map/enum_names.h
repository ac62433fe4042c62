// The names under which content writes the match's enumerations. The content
// loader and validation find them by argument-dependent lookup, so a field of
// any of these types can be authored as "Ball" rather than 1.
#pragma once

#include <span>

#include "platform/sim/asset_fields.h"
#include "simulation/state/enums.h"
#include "simulation/state/input.h"

namespace ts {

std::span<const sim::EnumName> EnumNames(EGameState);
std::span<const sim::EnumName> EnumNames(EGameClockState);
std::span<const sim::EnumName> EnumNames(ESpawnPointType);
std::span<const sim::EnumName> EnumNames(ECharacterState);
std::span<const sim::EnumName> EnumNames(EBallState);
std::span<const sim::EnumName> EnumNames(EWaypointState);
std::span<const sim::EnumName> EnumNames(ETrainingGoals);
std::span<const sim::EnumName> EnumNames(EDeployableState);
std::span<const sim::EnumName> EnumNames(EPersonalityID);
std::span<const sim::EnumName> EnumNames(EModifier);
std::span<const sim::EnumName> EnumNames(EModifierSource);
std::span<const sim::EnumName> EnumNames(EModifierStackBehaviour);
std::span<const sim::EnumName> EnumNames(InputButtons);

}  // namespace ts
