// The platform's placement components. The pitch is a plane (x, y) with a
// height above it: Transform2D places an entity on the plane and
// Transform2DVertical gives its height span, which the physics queries of the
// 2.5D world test against.
#pragma once

#include <string>

#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"

namespace sim {

struct Transform2D {
  FPVector2 position;
  FP rotation;  // radians, counter-clockwise from +x
};

// The entity spans [position, position + height] vertically.
struct Transform2DVertical {
  FP position;
  FP height;
};

uint64_t FieldHash(const Transform2D& t);
uint64_t FieldHash(const Transform2DVertical& t);
void AppendDump(std::string& out, const Transform2D& t);
void AppendDump(std::string& out, const Transform2DVertical& t);

}  // namespace sim
