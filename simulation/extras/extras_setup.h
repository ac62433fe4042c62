// A developer match with extra gameplay: the systems the fixed list does not
// create, appended after its 23 in this fixed order, each only when the
// match's options name its feature:
//   AbilitySystem, AbilityDriverSystem, HookSystem, BrickSystem, BananaSystem,
//   DeployableSystem, ModifierSystem, PassComboSystem, GoalComboSystem,
//   ActionComboSystem, SimpleComboSystem, FieldColorSystem, MatchEventSystem,
//   HealthSystem, then ExtrasPlacement when the match places entities of its
//   own (MatchSetup.placedEntities).
// With abilities on, CommandSetAbility is registered after the game's ten
// (id 13); with match events on, CommandSetMatchEvent after it (id 14). An
// ordinary match (no option set) gets exactly the fixed list and ids 1 to 12.
// Every device of a match must start with the same options.
#pragma once

#include <memory>
#include <vector>

#include "platform/sim/asset_registry.h"
#include "platform/sim/session/session.h"
#include "simulation/wire/commands.h"
#include "simulation/match/match_setup.h"

namespace ts {

// The extra systems of the match's options, in their order.
std::vector<std::unique_ptr<sim::System>> CreateExtraSystems(const MatchSetup& match);
// The extra command kinds of the options: CommandSetAbility with abilities
// (or match events) on, CommandSetMatchEvent with match events on.
std::vector<CommandPrototype> CreateExtraCommands(const MatchFrameOptions& options);
// MakeSessionSetup with the extra systems appended and the extra commands registered.
sim::SessionSetup MakeExtrasSessionSetup(const MatchSetup& match);

// The extras' asset types (behaviours, definitions), for the content loader.
void RegisterExtrasAssets(sim::AssetRegistry& registry);

}  // namespace ts
