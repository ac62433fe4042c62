/*
 * Puts an entity under bot control: components first, then the agent and its blackboard.
 */
#include "simulation/match/bot_setup.h"

#include "platform/bots/blackboard.h"
#include "platform/bots/config_set.h"
#include "platform/bots/state_machine.h"
#include "simulation/match/bot_config.h"
#include "simulation/state/components.h"

namespace ts {

void AttachBotLogic(const sim::AssetDB& assets, const AIRuntimeConfigData& ai, sim::Frame& f, sim::EntityRef e,
                    sim::AssetRef config) {
  // An entity that no longer exists is left alone, before anything is added.
  if (!f.Exists(e)) return;
  if (!f.Has<Controller>(e)) f.Add<Controller>(e);
  Bot* bot = f.TryGet<Bot>(e);
  if (bot == nullptr) bot = f.Add<Bot>(e);
  bot->Enabled = true;
  // When the config is not found the set is null, which ReadPersonality turns into all defaults.
  bot->PersonalityValues = ReadPersonality(assets.FindAsset<bots::ConfigSet>(config));
  bots::Init(assets, f, e, ai.Circuit, config);
  bots::InitBlackboard(f, e, assets.FindAsset<bots::BlackboardInitializer>(ai.BlackboardInitializer));
}

}  // namespace ts
