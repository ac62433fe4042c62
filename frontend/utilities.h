// Utilities: small static helpers of the client.
#pragma once

namespace ts {

struct Utilities {
  // The match client's relay client is in a room, and that room is visible.
  static bool IsPublicMatch();
};

}  // namespace ts
