// MeshRenderer: draws its object's MeshFilter mesh, submesh i with material i
// (the last material for submeshes beyond the list).
#pragma once

#include "platform/engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  void Collect(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace engine
