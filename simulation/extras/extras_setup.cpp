/*
 * Turns a match's options into extra systems and command kinds and joins them to the ordinary
 * session set-up. MakeExtrasSessionSetup starts from MakeSessionSetup, appends the result of
 * CreateExtraSystems and, when CreateExtraCommands returns something, puts a newly filled command
 * registry in place. Both builders push in a fixed order, and that order decides where a system
 * stands in the list and which id a command gets.
 */
#include "simulation/extras/extras_setup.h"

#include "simulation/extras/ability_kinds.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/banana_system.h"
#include "simulation/extras/brick_system.h"
#include "simulation/extras/combo_system.h"
#include "simulation/extras/deployable_system.h"
#include "simulation/extras/extras_options.h"
#include "simulation/extras/extras_placement.h"
#include "simulation/extras/field_color_system.h"
#include "simulation/extras/health_system.h"
#include "simulation/extras/hook_system.h"
#include "simulation/extras/match_event_system.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/session/match_session.h"

namespace ts {

// match.assets must not be null once a feature other than modifiers is on or an entity is placed,
// as it is dereferenced here. With items and fieldColor both on, DeployableSystem is still added
// once.
std::vector<std::unique_ptr<sim::System>> CreateExtraSystems(const MatchSetup& match) {
  const MatchFrameOptions& o = match.frameOptions;
  std::vector<std::unique_ptr<sim::System>> s;
  if (o.abilities) {
    s.push_back(std::make_unique<AbilitySystem>(*match.assets));
    s.push_back(std::make_unique<AbilityDriverSystem>(*match.assets));
  }
  if (o.hook) s.push_back(std::make_unique<HookSystem>(*match.assets));
  if (o.items) {
    s.push_back(std::make_unique<BrickSystem>(*match.assets));
    s.push_back(std::make_unique<BananaSystem>(*match.assets));
  }
  // The field's mines are placed items too.
  if (o.items || o.fieldColor) s.push_back(std::make_unique<DeployableSystem>(*match.assets));
  if (o.modifiers) s.push_back(std::make_unique<ModifierSystem>());
  if (o.combos) {
    s.push_back(std::make_unique<PassComboSystem>(*match.assets));
    s.push_back(std::make_unique<GoalComboSystem>(*match.assets));
    s.push_back(std::make_unique<ActionComboSystem>(*match.assets));
    s.push_back(std::make_unique<SimpleComboSystem>(*match.assets));
  }
  if (o.fieldColor) s.push_back(std::make_unique<FieldColorSystem>(*match.assets));
  if (o.matchEvents) s.push_back(std::make_unique<MatchEventSystem>(*match.assets));
  if (o.health) s.push_back(std::make_unique<HealthSystem>(*match.assets));
  // Depends on the list of placed entities, not on a feature flag, and stands behind all the other
  // extra systems.
  if (!match.placedEntities.empty()) s.push_back(std::make_unique<ExtrasPlacement>(*match.assets, match.placedEntities));
  return s;
}

// Nothing is registered here: each entry holds a callback, and the caller must run them in the
// order of the vector for the ids to come out right.
std::vector<CommandPrototype> CreateExtraCommands(const MatchFrameOptions& options) {
  // CommandSetMatchEvent keeps its id 14 behind CommandSetAbility, which
  // comes with it even when abilities are off (nothing then applies it).
  std::vector<CommandPrototype> c;
  if (options.abilities || options.matchEvents)
    c.push_back({"CommandSetAbility", [](sim::CommandRegistry& r) { r.Register<CommandSetAbility>("CommandSetAbility"); }});
  if (options.matchEvents)
    c.push_back({"CommandSetMatchEvent",
                 [](sim::CommandRegistry& r) { r.Register<CommandSetMatchEvent>("CommandSetMatchEvent"); }});
  return c;
}

sim::SessionSetup MakeExtrasSessionSetup(const MatchSetup& match) {
  sim::SessionSetup s = MakeSessionSetup(match);
  for (auto& system : CreateExtraSystems(match)) s.systems.push_back(std::move(system));
  const std::vector<CommandPrototype> extra = CreateExtraCommands(match.frameOptions);
  // Without extra commands the session keeps the registry MakeSessionSetup gave it.
  if (extra.empty()) return s;
  auto registry = std::make_shared<sim::CommandRegistry>();
  // The ordinary kinds go in first so that they keep their ids and the extra ones follow from 13.
  RegisterCommands(*registry);
  for (const CommandPrototype& p : extra) p.registerKind(*registry);
  s.commands = std::move(registry);
  return s;
}

void RegisterExtrasAssets(sim::AssetRegistry& registry) {
  RegisterAbilityAssets(registry);
  RegisterAbilityKinds(registry);
  RegisterModifierAssets(registry);
  // The options asset is itself a type the content loader has to know by name.
  registry.RegisterAsset<ExtrasOptions>("ExtrasOptions");
  RegisterHookAssets(registry);
  RegisterDeployableAssets(registry);
  RegisterMatchEventAssets(registry);
}

}  // namespace ts
