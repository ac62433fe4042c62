// The content loader: reads the authored simulation assets under a content
// folder into an AssetDB, before a match.
//
// Layout: one asset per JSON file, anywhere under the folder except the
// top-level "client" folder (client and engine assets that the simulation
// never reads). A file is an object whose "$type" names a registered asset
// type; its other members are that type's fields. The asset's path is the
// file's path under the folder without ".json" ("modes/football"), its id the
// hash of that path, and references between assets are written as paths.
//
// Loading is all or nothing: every problem found is returned, each naming its
// file and field, and `into` is replaced only when there are none.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_registry.h"

namespace content {

// Files larger than this are refused rather than read.
constexpr uintmax_t kMaxContentFileBytes = 16u << 20;

std::vector<sim::AssetError> LoadContent(const std::filesystem::path& folder, const sim::AssetRegistry& types,
                                         sim::AssetDB& into);

}  // namespace content
