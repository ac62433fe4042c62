// The asset types of the bots' logic: every action, decision and function node,
// registered under its type name, and AIRankConfig. A registry that loads
// bot content takes these beside the match's own (ts::RegisterAssetTypes):
//   ts::RegisterAssetTypes(registry);
//   ts::bot_nodes::RegisterAssetTypes(registry);
#pragma once

#include "platform/sim/asset_registry.h"

namespace ts::bot_nodes {

void RegisterAssetTypes(sim::AssetRegistry& registry);

}  // namespace ts::bot_nodes
