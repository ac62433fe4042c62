// The properties every record with ToByteArray and FromByteArray shares
// (RuntimeConfig, RuntimePlayer), checked on arbitrary bytes:
//  - a failed decode says why and gives the default record, never a partial one;
//  - a decoded record re-encodes within the size it came in;
//  - when nothing was cut on the way in (texts to their caps and to valid
//    UTF-8), the re-encoding is the very same bytes;
//  - the re-encoding decodes to an equal record;
//  - a buffer one byte short of the re-encoding is refused, not cut.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace fuzz {

template <class T>
std::optional<T> CheckByteArrayRecord(std::span<const uint8_t> bytes) {
  auto decoded = T::FromByteArray(bytes);
  if (!decoded.ok()) {
    Check(decoded.value == T{}, "a failed decode gives the default record");
    return std::nullopt;
  }
  Check(decoded.error.empty(), "a decode that succeeds reports no error");

  auto again = T::ToByteArray(decoded.value, bytes.size());
  Check(again.ok(), "a decoded record re-encodes within the size it came in");
  const std::vector<uint8_t>& out = again.value;
  if (out.size() == bytes.size())
    Check(std::equal(out.begin(), out.end(), bytes.begin()), "a record read without cuts re-encodes to its bytes");

  auto back = T::FromByteArray(out);
  Check(back.ok() && back.value == decoded.value, "a re-encoded record decodes equal");

  if (!out.empty()) {
    auto tight = T::ToByteArray(decoded.value, out.size() - 1);
    Check(!tight.ok() && tight.value.empty(), "a buffer too small is refused, not cut");
  }
  return decoded.value;
}

}  // namespace fuzz
