#include "simulation/extras/extras_setup.h"

#include "simulation/extras/ability_kinds.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/extras_options.h"
#include "simulation/extras/health_system.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/match_session.h"

namespace ts {

std::vector<std::unique_ptr<sim::System>> CreateExtraSystems(const MatchSetup& match) {
  const MatchFrameOptions& o = match.frameOptions;
  std::vector<std::unique_ptr<sim::System>> s;
  if (o.abilities) {
    s.push_back(std::make_unique<AbilitySystem>(*match.assets));
    s.push_back(std::make_unique<AbilityDriverSystem>(*match.assets));
  }
  if (o.modifiers) s.push_back(std::make_unique<ModifierSystem>());
  if (o.health) s.push_back(std::make_unique<HealthSystem>(*match.assets));
  return s;
}

std::vector<CommandPrototype> CreateExtraCommands(const MatchFrameOptions& options) {
  if (!options.abilities) return {};
  return {{"CommandSetAbility", [](sim::CommandRegistry& r) { r.Register<CommandSetAbility>("CommandSetAbility"); }}};
}

sim::SessionSetup MakeExtrasSessionSetup(const MatchSetup& match) {
  sim::SessionSetup s = MakeSessionSetup(match);
  for (auto& system : CreateExtraSystems(match)) s.systems.push_back(std::move(system));
  const std::vector<CommandPrototype> extra = CreateExtraCommands(match.frameOptions);
  if (extra.empty()) return s;
  auto registry = std::make_shared<sim::CommandRegistry>();
  RegisterCommands(*registry);
  for (const CommandPrototype& p : extra) p.registerKind(*registry);
  s.commands = std::move(registry);
  return s;
}

void RegisterExtrasAssets(sim::AssetRegistry& registry) {
  RegisterAbilityAssets(registry);
  RegisterAbilityKinds(registry);
  RegisterModifierAssets(registry);
  registry.RegisterAsset<ExtrasOptions>("ExtrasOptions");
}

}  // namespace ts
