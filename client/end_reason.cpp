/*
 * Maps an end reason to the fixed text sent in analytics; the switch has no default, so a compiler
 * can warn when a new enumerator lacks a case.
 */
#include "client/end_reason.h"

namespace ts {

std::string_view EndReasonName(EEndReason reason) {
  switch (reason) {
    case EEndReason::unknown: return "unknown";
    case EEndReason::game_end: return "game_end";
    case EEndReason::quit: return "quit";
    case EEndReason::inactivity: return "inactivity";
    case EEndReason::connection_issues: return "connection_issues";
    case EEndReason::checksum: return "checksum";
    case EEndReason::kicked: return "kicked";
    case EEndReason::joined_party: return "joined_party";
    case EEndReason::snapshot_timed_out: return "snapshot_timed_out";
  }
  // Reached only by a number cast to the enum that matches no case, such as 42.
  return "unknown";
}

}  // namespace ts
