// Why the player leaves a match; sent by name in analytics.
#pragma once

#include <cstdint>
#include <string_view>

namespace ts {

enum class EEndReason : int32_t {
  unknown = 0,
  game_end = 1,
  quit = 2,
  inactivity = 3,
  connection_issues = 4,
  checksum = 5,
  kicked = 6,
  joined_party = 7,
  snapshot_timed_out = 8,
};

// The value's name ("game_end"); "unknown" for a value not listed.
std::string_view EndReasonName(EEndReason reason);

}  // namespace ts
