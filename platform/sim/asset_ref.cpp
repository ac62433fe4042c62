#include "platform/sim/asset_ref.h"

#include <xxhash.h>

namespace sim {

uint64_t AssetIdFromPath(std::string_view path) { return XXH3_64bits(path.data(), path.size()); }

}  // namespace sim
