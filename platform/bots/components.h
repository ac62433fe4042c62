// Registration options for the toolkit's components, for the game's
// component registry (which fixes their indices):
//   registry.Register<bots::AIBlackboard>("AIBlackboard", bots::BlackboardOptions());
#pragma once

#include "platform/bots/agent.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/component.h"

namespace bots {

// Releases the blackboard's heap entries when the component goes, and dumps
// the entries with the frame.
sim::ComponentOptions BlackboardOptions();

// The toolkit's own asset types: "StateMachineRoot", "ConfigSet",
// "BlackboardInitializer". The game registers its node types itself.
void RegisterAssetTypes(sim::AssetRegistry& registry);

}  // namespace bots
