// Builders of simple meshes, centred on the origin, with normals and texture
// coordinates, their triangles clockwise as seen from outside (the front
// faces). Segment counts below the least that makes the shape are raised to it.
#pragma once

#include <memory>

#include "platform/engine/render/mesh.h"

namespace engine {

struct MeshBuilders {
  // A flat rectangle in the xz plane facing +y, width along x, length along z.
  static std::shared_ptr<Mesh> Plane(float width, float length, int segments = 1);
  static std::shared_ptr<Mesh> Box(Vector3 size);
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 12);
  // Along y: a cylinder of `height` overall with half-sphere ends.
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24);
  // Along y, capped.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
};

}  // namespace engine
