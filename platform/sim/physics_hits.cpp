/*
 * Keeps a query's hits sorted as they arrive, by insertion into a fixed array under the ordering
 * of HitBefore.
 */
#include "platform/sim/physics_hits.h"

namespace sim {

bool HitBefore(const Hit2D& a, const Hit2D& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  if (a.IsMapCollider() != b.IsMapCollider()) return !a.IsMapCollider();
  if (a.IsMapCollider()) return a.staticIndex < b.staticIndex;
  return a.entity < b.entity;
}

void Hits2D::Insert(const Hit2D& hit) {
  Hit2D* hits = Data();
  int i = count_;
  if (count_ == kCapacity) {
    overflowed_ = true;
    if (!HitBefore(hit, hits[kCapacity - 1])) return;
    // The last slot holds the farthest hit, and the shift below overwrites it.
    i = kCapacity - 1;
  } else {
    ++count_;
  }
  for (; i > 0 && HitBefore(hit, hits[i - 1]); --i) hits[i] = hits[i - 1];
  hits[i] = hit;
}

void Hits2D::Truncate(int n) {
  if (n >= 0 && n < count_) count_ = n;
}

}  // namespace sim
