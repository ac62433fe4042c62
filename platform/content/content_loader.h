// The content loader: reads the authored simulation assets under a content
// folder into an AssetDB, before a match.
//
// Layout: one asset per JSON file, anywhere under the folder except the
// top-level "client" folder (client and engine assets that the simulation
// never reads) and hidden entries. A file is an object whose "$type" names a
// registered asset type; its other members are that type's fields. The
// asset's path is the file's path under the folder without ".json"
// ("modes/football"), its id the hash of that path, and references between
// assets are written as paths.
//
// Loading is all or nothing: every problem found is returned, each naming its
// file and field, and `into` is replaced only when there are none.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_registry.h"

namespace content {

// Files larger than this are refused rather than read.
constexpr uintmax_t kMaxContentFileBytes = 16u << 20;

std::vector<sim::AssetError> LoadContent(const std::filesystem::path& folder, const sim::AssetRegistry& types,
                                         sim::AssetDB& into);

// One content file as text: its path under the content folder, with ".json"
// ("modes/football.json"), and its bytes.
struct ContentFile {
  std::string file;
  std::string text;
};

// The same from files already read; LoadContent gathers them and calls this.
std::vector<sim::AssetError> LoadContentFiles(std::vector<ContentFile> files, const sim::AssetRegistry& types,
                                              sim::AssetDB& into);

}  // namespace content
