/*
 * Feeds a collider's fields to a hash and to a text dump; each lists them by hand, so a new field
 * needs adding here.
 */
#include "platform/sim/physics_collider.h"

#include "platform/sim/field_hash.h"
#include "platform/sim/frame_dump.h"

namespace sim {

uint64_t FieldHash(const PhysicsCollider2D& c) {
  // `unused` is hashed but not dumped, so colliders that print alike may hash differently.
  return FieldHasher(0xC011)
      .Add(c.shape, c.kind, c.layer, c.isTrigger, c.enabled, c.unused, c.radius, c.halfExtents, c.boundingRadius)
      .value;
}

void AppendDump(std::string& out, const PhysicsCollider2D& c) {
  AppendField(out, "shape", c.shape);
  AppendField(out, "kind", c.kind);
  AppendField(out, "layer", c.layer);
  AppendField(out, "isTrigger", c.isTrigger);
  AppendField(out, "enabled", c.enabled);
  AppendField(out, "radius", c.radius);
  AppendField(out, "halfExtents", c.halfExtents);
  AppendField(out, "boundingRadius", c.boundingRadius);
}

}  // namespace sim
