// Checksum of a byte range: XXH3 64-bit, whose output is fixed by the
// algorithm's published definition, so every device and build agrees on it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

uint64_t Checksum(const void* data, size_t size, uint64_t seed = 0);

}  // namespace sim
