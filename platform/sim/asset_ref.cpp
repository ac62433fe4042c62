/*
 * Hashes path text into asset ids and formats ids for messages.
 */
#include "platform/sim/asset_ref.h"

#include <cstdio>

#include <xxhash.h>

namespace sim {

uint64_t AssetIdFromPath(std::string_view path) { return XXH3_64bits(path.data(), path.size()); }

std::string AssetIdText(AssetRef ref) {
  // Two characters for "0x", sixteen digits and the terminating null.
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(ref.id));
  return text;
}

}  // namespace sim
