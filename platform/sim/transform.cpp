/*
 * Hashes and dumps the two placement components field by field. Each hash starts from its own
 * constant, and a field added to a struct must be added to both of its functions to be hashed and
 * dumped.
 */
#include "platform/sim/transform.h"

#include "platform/sim/field_hash.h"
#include "platform/sim/frame_dump.h"

namespace sim {

uint64_t FieldHash(const Transform2D& t) {
  return FieldHasher(0x7A2D).Add(t.position, t.rotation).value;
}
uint64_t FieldHash(const Transform2DVertical& t) { return FieldHasher(0x7A2E).Add(t.position, t.height).value; }
void AppendDump(std::string& out, const Transform2D& t) {
  AppendField(out, "position", t.position);
  AppendField(out, "rotation", t.rotation);
}
void AppendDump(std::string& out, const Transform2DVertical& t) {
  AppendField(out, "position", t.position);
  AppendField(out, "height", t.height);
}
}  // namespace sim
