// MeshFilter: the mesh a MeshRenderer of the same object draws.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
