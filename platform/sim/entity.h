// EntityRef: the handle of an entity in a frame, a slot index and the version
// that slot had when the entity was created. Destroying an entity bumps its
// slot's version, so every reference to it goes stale: lookups through a stale
// reference read as absent. Whether a reference names a live entity is a
// question for the frame (Frame::Exists); EntityRef alone only knows None.
#pragma once

#include <compare>
#include <cstdint>

namespace sim {

struct EntityRef {
  int32_t index = 0;
  int32_t version = 0;  // 0 only in None; live entities have versions from 1

  static constexpr EntityRef None() { return {}; }
  // False only for None. A valid reference may still be stale on a given frame.
  constexpr bool IsValid() const { return version != 0; }

  friend constexpr bool operator==(EntityRef, EntityRef) = default;
  // Ascending index, then version: the order in which the frame iterates.
  friend constexpr auto operator<=>(EntityRef, EntityRef) = default;
};

}  // namespace sim
