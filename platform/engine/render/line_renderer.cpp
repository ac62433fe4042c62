/*
 * Turns a list of points into a ribbon mesh, built anew from each camera's position, and adds it
 * as one draw item.
 */
#include "platform/engine/render/line_renderer.h"

#include "platform/engine/object.h"
#include "platform/engine/render/camera.h"

namespace engine {

LineRenderer::LineRenderer() { SetSharedMaterial(RibbonMaterial()); }

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

void LineRenderer::Collect(const Camera& camera, std::vector<DrawItem>& out) {
  world_.clear();
  for (Vector3 p : positions_) world_.push_back(useWorldSpace ? p : object().TransformPoint(p));
  // Closing a loop repeats the first point: four points become five, with t_ at 0, 0.25, 0.5, 0.75
  // and 1.
  if (loop && world_.size() > 2) world_.push_back(world_.front());
  t_.clear();
  for (std::size_t i = 0; i < world_.size(); ++i)
    t_.push_back(world_.size() > 1 ? static_cast<float>(i) / static_cast<float>(world_.size() - 1) : 0);
  BuildRibbon(world_, t_, style, camera.object().position(), mesh_);
  // The points are already in world space, hence the identity matrix.
  if (mesh_.vertexCount() > 0 && MaterialAt(0)) out.push_back({&mesh_, 0, MaterialAt(0), Matrix4x4::identity()});
}

}  // namespace engine
