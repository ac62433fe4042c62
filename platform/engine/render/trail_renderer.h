// TrailRenderer: a camera-facing strip behind a moving object. While
// emitting, a point is left each time the object has moved minVertexDistance
// from the last; points older than `time` seconds (scaled time) fade out of
// the trail. The strip's start (startWidth, the gradient at 0) is at the
// object.
#pragma once

#include <vector>

#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/ribbon.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer();

  RibbonStyle style;
  float time = 1;
  float minVertexDistance = 0.1f;
  bool emitting = true;

  // Drops every point.
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }

  void Collect(const Camera& camera, std::vector<DrawItem>& out) override;
  const Mesh& mesh() const { return mesh_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::vector<Point> points_;  // oldest first
  std::vector<Vector3> strip_;
  std::vector<float> t_;
  Mesh mesh_;
};

}  // namespace engine
