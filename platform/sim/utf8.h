// UTF-8 helpers for texts that cross from outside into the simulation.
#pragma once

#include <cstddef>
#include <string_view>

namespace sim {

// Copies the longest prefix of whole, valid UTF-8 characters of `in` that fits
// in `capacity` bytes to `out`, dropping invalid bytes (stray continuation
// bytes, overlong forms, surrogates, values past U+10FFFF, cut sequences) on
// the way. Returns the number of bytes written.
size_t CopyUtf8Prefix(std::string_view in, char* out, size_t capacity);

}  // namespace sim
