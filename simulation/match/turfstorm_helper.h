// TurfstormHelper: small queries on the frame shared by the match code, the
// bots, the dormant gameplay features and the client's player view. None of
// them writes the frame; a stale or invalid entity reads as having nothing.
#pragma once

#include <cstdint>

#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/state/enums.h"

namespace ts::TurfstormHelper {

// The two team indices of TeamLink.team.
inline constexpr int32_t TEAM_RED = 0;
inline constexpr int32_t TEAM_BLU = 1;

// Both have a TeamLink with the same team. An entity without one is in no
// team, not even its own.
bool AreInSameTeam(const sim::Frame& f, sim::EntityRef a, sim::EntityRef b);
bool IsInTeam(const sim::Frame& f, sim::EntityRef e, int32_t team);
// The sign of the x axis along which the team attacks: +1 for red, -1 for any
// other value.
sim::FP GetTeamAttackDirection(int32_t team);
// The first entity, in iteration order, with Character, Bot and TeamLink;
// None when there is none.
sim::EntityRef GetBot(const sim::Frame& f);

// The unit vector +x turned counter-clockwise by the angle: (cos a, sin a).
sim::FPVector2 RadToDir(sim::FP radians);
// The same, read from the sine table at the absolute raw angle modulo 2 pi,
// with the sine negated for a negative angle. Equals RadToDir for every angle.
sim::FPVector2 ToDirection(sim::FP radians);

// The entity's modified value of a quality: (base + the additive sources) x
// the product of the multiplicative ones. `defaultValue` (or the base) when the
// entity has no Modifiers component or no source of that modifier.
sim::FP ApplyModifier(const sim::Frame& f, sim::EntityRef e, EModifier modifier, sim::FP baseValue);
sim::FP ApplyModifier(const sim::Frame& f, sim::EntityRef e, EModifier modifier, sim::FP baseValue,
                      sim::FP defaultValue);
// Whether the entity has a source of that modifier; false without Modifiers.
bool TryGetModifier(const sim::Frame& f, sim::EntityRef e, EModifier modifier);

}  // namespace ts::TurfstormHelper
