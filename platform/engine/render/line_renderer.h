// LineRenderer: a camera-facing strip through its positions, in world space
// or the object's own.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/ribbon.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  LineRenderer();

  RibbonStyle style;
  bool useWorldSpace = true;
  bool loop = false;  // joins the last position to the first

  void SetPositions(std::span<const Vector3> positions);
  std::span<const Vector3> positions() const { return positions_; }
  int positionCount() const { return static_cast<int>(positions_.size()); }

  void Collect(const Camera& camera, std::vector<DrawItem>& out) override;
  const Mesh& mesh() const { return mesh_; }

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector3> world_;
  std::vector<float> t_;
  Mesh mesh_;
};

}  // namespace engine
