// Ribbons: the camera-facing strips that lines and trails draw. Point i sits
// at t_i along the strip (0 at its start, 1 at its end), which picks its
// width between the two given and its colour from the gradient.
#pragma once

#include <memory>
#include <span>

#include "platform/engine/gradient.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/vector.h"

namespace engine {

struct RibbonStyle {
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Gradient colorGradient;  // no keys: white
};

// The shared material lines and trails start with (blended vertex colour).
std::shared_ptr<Material> RibbonMaterial();

// Writes two vertices per point (left, then right, seen from the eye) into
// the mesh, in world space; fewer than two points leave it empty. The
// mesh's arrays are reused, so a ribbon of the same length allocates nothing.
void BuildRibbon(std::span<const Vector3> points, std::span<const float> t, const RibbonStyle& style, Vector3 eye,
                 Mesh& mesh);

}  // namespace engine
