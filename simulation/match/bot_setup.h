// Attaching bot logic to a character, on the bot toolkit. Used whenever a bot
// takes a seat: by the bot fill at match start and whenever a human hands a
// character back.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "simulation/wire/runtime_config.h"

namespace ts {

// Gives `e` a Controller and a Bot when it lacks them and enables the bot;
// fills Bot.PersonalityValues from `config` (defaults for missing keys);
// starts a fresh state-machine agent on `ai.Circuit` with `config` as its
// configuration, and a fresh blackboard from `ai.BlackboardInitializer`,
// each replacing any earlier one. Assets that the references do not name
// leave the agent idle and the blackboard empty. Bot.NameIndex and the rest of
// an existing Bot stay as they were.
void AttachBotLogic(const sim::AssetDB& assets, const AIRuntimeConfigData& ai, sim::Frame& f, sim::EntityRef e,
                    sim::AssetRef config);

}  // namespace ts
