// Hits of the physics queries, and the small collection a query fills.
//
// Every query returns its hits in one order: nearest first; at equal
// distance entity colliders before map colliders, entities by index, map
// colliders by their index in the map. So two devices walking the same hits
// act on them in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_collider.h"

namespace sim {

struct Hit2D {
  EntityRef entity;          // the collider's owner; None for a map collider
  int32_t staticIndex = -1;  // the map collider's index; -1 for an entity's collider
  std::string_view tag;      // the map collider's tag; empty for an entity's collider
  ColliderKind kind = ColliderKind::Static;
  bool isTrigger = false;
  FPVector2 point;   // on the hit collider's surface
  FPVector2 normal;  // unit, facing the query shape
  FP penetration;    // overlaps: how far the shape reaches in; 0 for casts
  FP fraction;       // casts: 0..1 of the translation; 0 for overlaps
  FP distance;       // casts: fraction x translation length; overlaps: query position to point

  bool IsMapCollider() const { return staticIndex >= 0; }
};

// Hits2D keeps hits in raw room, where copies of them simply come to be.
static_assert(std::is_trivially_copyable_v<Hit2D> && std::is_trivially_destructible_v<Hit2D>);

// True when a comes before b in the order above.
bool HitBefore(const Hit2D& a, const Hit2D& b);

// A query's hits, in order, held outside the frame (on the caller's stack).
// It has room for kCapacity hits; a query meeting more keeps the nearest and
// marks the collection as overflowed.
class Hits2D {
 public:
  static constexpr int kCapacity = 32;

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  const Hit2D& operator[](int i) const { return Data()[i]; }
  const Hit2D* begin() const { return Data(); }
  const Hit2D* end() const { return Data() + count_; }
  // The nearest hit; null when there is none.
  const Hit2D* Nearest() const { return count_ > 0 ? Data() : nullptr; }
  bool Overflowed() const { return overflowed_; }

  void Clear() {
    count_ = 0;
    overflowed_ = false;
  }
  // Puts the hit in its place; when full, the farthest hit is dropped.
  void Insert(const Hit2D& hit);
  // Keeps only the first n hits.
  void Truncate(int n);

 private:
  Hit2D* Data() { return std::launder(reinterpret_cast<Hit2D*>(room_)); }
  const Hit2D* Data() const { return std::launder(reinterpret_cast<const Hit2D*>(room_)); }

  // Room for the hits, left unset: only the first Count() are ever read, and
  // a query's collection on the stack would otherwise clear all of it.
  alignas(Hit2D) std::byte room_[sizeof(Hit2D) * kCapacity];
  int count_ = 0;
  bool overflowed_ = false;
};

}  // namespace sim
