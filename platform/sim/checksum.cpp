/*
 * Forwards to the xxHash library; equal bytes and seed give equal results.
 */
#include "platform/sim/checksum.h"

#include <xxhash.h>

namespace sim {

uint64_t Checksum(const void* data, size_t size, uint64_t seed) { return XXH3_64bits_withSeed(data, size, seed); }

}  // namespace sim
